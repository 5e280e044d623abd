* ORDERS.PRG  -  post the day's orders and print a summary
SET TALK OFF
  SET ECHO OFF
USE orders INDEX ordno
STORE 0 TO m_total, m_count
CLEAR
TEXT
     Posting today's orders ...
ENDTEXT
DO WHILE .NOT. EOF()
IF status = "O"
        m_total = m_total + amount
m_count = m_count + 1
    DO CASE
    CASE amount > 1000
REPLACE rating WITH "A"
  CASE amount > 100
REPLACE rating WITH "B"
OTHERWISE
	REPLACE rating WITH "C"
ENDCASE
ELSE
  && closed orders are skipped
ENDIF
SKIP
ENDDO
@ 10,5 SAY "Orders posted:"
@ 10,25 SAY m_count
IF m_count > 0
  ? "Average order:", m_total / m_count
ENDIF
RETURN
