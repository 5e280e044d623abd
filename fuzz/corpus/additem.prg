  * ADDITEM.PRG
  use stock index stockno
    do while .t.
	append blank
	@ 10,5 say "Number " get stockno
	@ 11,5 say "Name   " get name
	read
	if stockno = "    "
	   delete
	   pack
	   exit
	else
	   replace qty with 0
	endif
    enddo
  use
  return
