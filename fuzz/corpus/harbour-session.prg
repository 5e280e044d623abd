D// A session object of xHarbour code, indented two columns a step.

#include "common.ch"

FUNCTION OpenSession( cUser )

  LOCAL oSession := Session():New()

  TRY
    WITH OBJECT oSession
      :cUser := cUser
      :Login()
    END
  CATCH oErr
    ? "login failed:", oErr:Description
    oSession := NIL
  FINALLY
    ? "done"
  END

  RETURN oSession

FUNCTION CloseAll( aSessions )

  LOCAL oSession

  FOR EACH oSession IN aSessions
    IF oSession != NIL
      oSession:Logout()
    END
  NEXT

  WHILE ! Empty( aSessions )
    ASize( aSessions, Len( aSessions ) - 1 )
  END

  RETURN NIL

#pragma BEGINDUMP
#include "hbapi.h"

HB_FUNC( SESSIONCOUNT )
{
   hb_retni( 0 );
}
#pragma ENDDUMP
