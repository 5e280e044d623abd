À    * Ledger posting, in the style of a 1990s Clipper application.
 * Routine bodies stand at the routine's own column.
	
PROCEDURE Post
PARAMETERS cAccount, nAmount
  	 PRIVATE lDone
  
  	 lDone = .F.
USE ledger INDEX ledger
  	 SEEK cAccount
 IF FOUND()
DO WHILE ! EOF() .AND. ACCOUNT = cAccount
IF DELETED()
	SKIP
	LOOP
ENDI
 REPLACE BALANCE WITH BALANCE + nAmount
lDone = .T.
  	 EXIT
	ENDD
ELSE
  	 && a new account is opened
APPEND BLANK
 REPLACE ACCOUNT WITH cAccount, ;
         BALANCE WITH nAmount
         ENDIF
         DO CASE
  	 CASE nAmount > 1000
@ 10, 5 SAY "Large posting"
  	 OTHE
  	 @ 10, 5 SAY "Posted"
	ENDC
TEXT
   Posting done.
      Check the ledger report.
ENDTEXT
 RETU
	
 FUNC Balance( cAccount )
    LOCAL nBalance := 0
	NOTE the ledger is open already
 SEEK cAccount
  	 IF FOUND()
nBalance = BALANCE
  	 END
    RETU nBalance
	