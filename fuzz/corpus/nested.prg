if a > 1


   if b > 2
do case
	case b = 3
	   if c
	      do case
	      case d
	      x = 1
	      otherwise
	      x = 2
	      endcase
	   endif
	case b = 4
	   y = 9
endcase
   else
      z = 0
   endif
endif
