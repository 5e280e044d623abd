@    /*
     * Invoice totals: a small class and the routines that use it.
     */
  
         #include "hbclass.ch"

  	 #define VAT_RATE  0.2
  
  	 CREATE CLASS Invoice
	
 EXPORTED:

	VAR aLines    INIT {}
	VAR cCustomer INIT ""

METHOD New( cCustomer )
  	 METHOD AddLine( cItem, nQty, nPrice )
	METHOD Total( lWithVat )
	
ENDCLASS
	
         METHOD New( cCustomer ) CLASS Invoice

  	 ::cCustomer := cCustomer
  
RETURN Self

  	 METHOD AddLine( cItem, nQty, nPrice ) CLASS Invoice
  
	IF nQty <= 0
 RETURN .F.
  	 ELSEIF nPrice < 0
/* credit lines are kept
   as they come */
  	 AAdd( ::aLines, { cItem, nQty, nPrice, .T. } )
    ELSE
  	 AAdd( ::aLines, { cItem, nQty, nPrice, .F. } )
         ENDIF

  	 RETURN .T.
	
 METHOD Total( lWithVat ) CLASS Invoice

  	 LOCAL aLine
         LOCAL nTotal := 0
	
FOR EACH aLine IN ::aLines
  	 nTotal += aLine[ 2 ] * ;
  	           aLine[ 3 ]
 NEXT
	
  	 IF hb_defaultValue( lWithVat, .T. )
	nTotal *= 1 + VAT_RATE
    ENDIF
	
	RETURN nTotal
  
 // The report: one line per item, then the total.
 PROCEDURE PrintInvoice( oInvoice )

LOCAL aLine, nRow := 0
  
  	 BEGIN SEQUENCE WITH {| oErr | Break( oErr ) }
	FOR EACH aLine IN oInvoice:aLines
    SWITCH Len( aLine )
         CASE 4
	? PadR( aLine[ 1 ], 20 ), Str( aLine[ 2 ] * aLine[ 3 ], 10, 2 )
    EXIT
  	 OTHERWISE
? "bad line", nRow
ENDSWITCH
  	 nRow++
	NEXT
 RECOVER
    ? "cannot print"
 END SEQUENCE
  
#ifdef __PLATFORM__WINDOWS
         IF nRow > 0
#else
  	 IF nRow > 0 .AND. ! Empty( oInvoice:cCustomer )
  	 #endif
    ? "Total:", oInvoice:Total()
    ENDIF
  
  	 RETURN
	
	STATIC FUNCTION Heading( cTitle )

    DO CASE
	CASE Empty( cTitle )
         cTitle := "Invoice"
         OTHERWISE
cTitle := Upper( cTitle )
ENDCASE
	
    DO WHILE Len( cTitle ) < 20
         cTitle := " " + cTitle + " "
  	 ENDDO
  
    RETURN cTitle
  