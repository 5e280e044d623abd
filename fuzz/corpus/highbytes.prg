 do case
case a
  ? "été €ÿ"
endcase
   	  
endtext
return