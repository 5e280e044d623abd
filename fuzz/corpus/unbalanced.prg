endif
enddo
   x = 1
ENDCASE
else
If(a,b,c)
IF	tab
DO	WHILE x
DO   WHILE  y > 0
   enddo
do menu with 3
do
endi
othe
@5,5 say "no space after at"
@ 6,6 SAY "Keep Case" GET Var
