!* REPORT.PRG prints the stock list
set print on
text
        Stock list
        ==========
   if this line were code it would indent
endtext
use stock
go top
store 0 to total
do while .not. eof()
if qty > 0
? stockno, name, qty
store total + qty to total
endif
skip
enddo
? "Total", total
set print off
eject
return
