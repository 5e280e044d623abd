// The house style read from the file itself, through the real binary: files
// each kept in one house style come out as they are; the same files with a
// few lines out of place come back to their own style; options and
// .editorconfig win over what the file shows; --show-style prints the style
// as the options that state it, and writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "child_process.h"

namespace marqueth_test {
namespace {

struct StyleCase {
  const char* name;
  const char* kept;       // the file in its house style
  const char* scrambled;  // the same with a few lines out of place
};

// Harbour's own: step 3, bodies indented, CASE at DO CASE, comments at the
// code's level.
const StyleCase HARBOUR_CORE{
    "harbour core",
    "FUNCTION Main( a )\n"
    "\n"
    "   LOCAL n := 0\n"
    "\n"
    "   // count them\n"
    "   FOR n := 1 TO 3\n"
    "      IF a\n"
    "         ? n\n"
    "      ENDIF\n"
    "   NEXT\n"
    "   DO CASE\n"
    "   CASE n == 1\n"
    "      ? 1\n"
    "   OTHERWISE\n"
    "      ? 2\n"
    "   ENDCASE\n"
    "\n"
    "   RETURN n\n",
    "FUNCTION Main( a )\n"
    "\n"
    "   LOCAL n := 0\n"
    "\n"
    " // count them\n"
    "   FOR n := 1 TO 3\n"
    "      IF a\n"
    "? n\n"
    "      ENDIF\n"
    "     NEXT\n"
    "   DO CASE\n"
    "   CASE n == 1\n"
    "      ? 1\n"
    "   OTHERWISE\n"
    "      ? 2\n"
    "   ENDCASE\n"
    "\n"
    "   RETURN n\n",
};

// A 1990s application: routine bodies at column 0, step 3.
const StyleCase FLAT_BODIES{
    "flat bodies",
    "PROCEDURE Main\n"
    "LOCAL i\n"
    "FOR i := 1 TO 3\n"
    "   IF i > 1\n"
    "      ? i\n"
    "   ENDIF\n"
    "NEXT\n"
    "DO WHILE .T.\n"
    "   EXIT\n"
    "ENDDO\n"
    "IF i == 2\n"
    "   ? \"two\"\n"
    "ENDIF\n"
    "RETURN\n",
    "PROCEDURE Main\n"
    "LOCAL i\n"
    "FOR i := 1 TO 3\n"
    "   IF i > 1\n"
    "? i\n"
    "   ENDIF\n"
    "NEXT\n"
    "DO WHILE .T.\n"
    "  EXIT\n"
    "ENDDO\n"
    "IF i == 2\n"
    "   ? \"two\"\n"
    "ENDIF\n"
    "RETURN\n",
};

// A library indented by 4, with RETURN and the declarations at the
// routine's column.
const StyleCase RETURN_AT_ZERO{
    "return at column 0",
    "FUNCTION One( x )\n"
    "LOCAL y\n"
    "    IF x\n"
    "        y := 1\n"
    "    ENDIF\n"
    "    y++\n"
    "RETURN y\n"
    "\n"
    "FUNCTION Two( x )\n"
    "LOCAL z\n"
    "    WHILE x\n"
    "        x := .F.\n"
    "    ENDDO\n"
    "RETURN z\n",
    "FUNCTION One( x )\n"
    "LOCAL y\n"
    "    IF x\n"
    "        y := 1\n"
    "    ENDIF\n"
    "y++\n"
    "RETURN y\n"
    "\n"
    "FUNCTION Two( x )\n"
    "LOCAL z\n"
    "    WHILE x\n"
    "x := .F.\n"
    "    ENDDO\n"
    "RETURN z\n",
};

// A business application: step 8, CASE one step in from DO CASE.
const StyleCase CASE_INDENTED{
    "step 8, case indented",
    "FUNCTION Pick( n )\n"
    "        DO CASE\n"
    "                CASE n == 1\n"
    "                        RETURN \"one\"\n"
    "                CASE n == 2\n"
    "                        RETURN \"two\"\n"
    "                OTHERWISE\n"
    "                        n := 0\n"
    "        ENDCASE\n"
    "        RETURN \"\"\n",
    "FUNCTION Pick( n )\n"
    "        DO CASE\n"
    "                CASE n == 1\n"
    "RETURN \"one\"\n"
    "                CASE n == 2\n"
    "                        RETURN \"two\"\n"
    "        OTHERWISE\n"
    "                        n := 0\n"
    "        ENDCASE\n"
    "        RETURN \"\"\n",
};

// Lower-case keywords, step 2, CASE indented, code block closers at their
// first line's column, #if levels indented.
const StyleCase LOWER_CASE{
    "lower case, step 2",
    "function main()\n"
    "  local b\n"
    "  do case\n"
    "    case .t.\n"
    "      b := {|x|\n"
    "        return x\n"
    "      }\n"
    "    otherwise\n"
    "      b := {|y|\n"
    "        return y\n"
    "      }\n"
    "  endcase\n"
    "  return b\n"
    "\n"
    "#ifdef A\n"
    "  #ifdef B\n"
    "    #define C\n"
    "  #endif\n"
    "#endif\n",
    "function main()\n"
    "  local b\n"
    "  do case\n"
    "    case .t.\n"
    "      b := {|x|\n"
    "return x\n"
    "      }\n"
    "    otherwise\n"
    "      b := {|y|\n"
    "        return y\n"
    "      }\n"
    "  endcase\n"
    "  return b\n"
    "\n"
    "#ifdef A\n"
    "  #ifdef B\n"
    "#define C\n"
    "  #endif\n"
    "#endif\n",
};

// Step 3, the statements of FOR and of each CASE lined up after the word
// (FOR +4, CASE +5), RETURN at the routine's column.
const StyleCase LINED_UP{
    "FOR and CASE statements after the word",
    "METHOD SaveValues() CLASS Window\n"
    "   LOCAL n, xValue\n"
    "   FOR n := 1 TO Len( ::Children )\n"
    "       xValue := NIL\n"
    "       DO CASE\n"
    "          CASE ::Children[ n ]:lEdit\n"
    "               xValue := ::Children[ n ]:Text\n"
    "               IF xValue == NIL\n"
    "                  xValue := \"\"\n"
    "               ENDIF\n"
    "          CASE ::Children[ n ]:lList\n"
    "               xValue := ::Children[ n ]:GetText()\n"
    "          OTHERWISE\n"
    "               xValue := 0\n"
    "       ENDCASE\n"
    "       IF xValue != NIL\n"
    "          AAdd( ::aValues, xValue )\n"
    "       ENDIF\n"
    "   NEXT\n"
    "RETURN ::aValues\n",
    "METHOD SaveValues() CLASS Window\n"
    "   LOCAL n, xValue\n"
    "   FOR n := 1 TO Len( ::Children )\n"
    "       xValue := NIL\n"
    "       DO CASE\n"
    "          CASE ::Children[ n ]:lEdit\n"
    "xValue := ::Children[ n ]:Text\n"
    "               IF xValue == NIL\n"
    "                  xValue := \"\"\n"
    "               ENDIF\n"
    "          CASE ::Children[ n ]:lList\n"
    "               xValue := ::Children[ n ]:GetText()\n"
    "          OTHERWISE\n"
    "               xValue := 0\n"
    "       ENDCASE\n"
    "    IF xValue != NIL\n"
    "       AAdd( ::aValues, xValue )\n"
    "    ENDIF\n"
    "   NEXT\n"
    "RETURN ::aValues\n",
};

// Routine bodies 4 in, blocks by 3, lower case: the declarations and the
// closing return stand with the body.
const StyleCase BODY_BY_FOUR{
    "bodies 4 in, blocks by 3",
    "function Start()\n"
    "    local cKey := \"\"\n"
    "    local nHandle\n"
    "    cCookie := Cookie()\n"
    "    nHandle := 0\n"
    "    if cCookie == nil\n"
    "       for n := 1 to 16\n"
    "          cKey += Chr( n )\n"
    "       next\n"
    "       nHandle := FCreate( cKey )\n"
    "    else\n"
    "       nHandle := -1\n"
    "    endif\n"
    "    return nHandle\n"
    "\n"
    "function Stop( nHandle )\n"
    "    local lDone := .F.\n"
    "    Flush( nHandle )\n"
    "    if nHandle > 0\n"
    "       FClose( nHandle )\n"
    "       lDone := .T.\n"
    "    endif\n"
    "    return lDone\n",
    "function Start()\n"
    "    local cKey := \"\"\n"
    "    local nHandle\n"
    "    cCookie := Cookie()\n"
    "    nHandle := 0\n"
    "    if cCookie == nil\n"
    "       for n := 1 to 16\n"
    "cKey += Chr( n )\n"
    "       next\n"
    "       nHandle := FCreate( cKey )\n"
    "    else\n"
    "       nHandle := -1\n"
    "    endif\n"
    "    return nHandle\n"
    "\n"
    "function Stop( nHandle )\n"
    "    local lDone := .F.\n"
    "    Flush( nHandle )\n"
    "      if nHandle > 0\n"
    "         FClose( nHandle )\n"
    "         lDone := .T.\n"
    "      endif\n"
    "    return lDone\n",
};

// Code nested under #if lines, a step for each: inside routines under a
// #if at the code's column, outside them the file's own lines.
const StyleCase NESTED_BY_IF{
    "nested by #if",
    "#if defined( __PLATFORM__UNIX )\n"
    "   #define SEP \"/\"\n"
    "#else\n"
    "   #define SEP \"\\\\\"\n"
    "#endif\n"
    "#ifdef __XHARBOUR__\n"
    "   REQUEST HB_GT_WIN\n"
    "#endif\n"
    "\n"
    "FUNCTION Main( a )\n"
    "\n"
    "   LOCAL n := 0\n"
    "\n"
    "   #if defined( __PLATFORM__UNIX )\n"
    "      n := 1\n"
    "      #ifdef __DEBUG__\n"
    "         ? n\n"
    "      #endif\n"
    "   #else\n"
    "      IF a\n"
    "         n := 2\n"
    "      ENDIF\n"
    "   #endif\n"
    "#if 0\n"
    "   ? n\n"
    "#endif\n"
    "\n"
    "   RETURN n\n",
    "#if defined( __PLATFORM__UNIX )\n"
    "   #define SEP \"/\"\n"
    "#else\n"
    "   #define SEP \"\\\\\"\n"
    "#endif\n"
    "#ifdef __XHARBOUR__\n"
    "   REQUEST HB_GT_WIN\n"
    "#endif\n"
    "\n"
    "FUNCTION Main( a )\n"
    "\n"
    "   LOCAL n := 0\n"
    "\n"
    "   #if defined( __PLATFORM__UNIX )\n"
    "      n := 1\n"
    "      #ifdef __DEBUG__\n"
    "         ? n\n"
    "      #endif\n"
    "   #else\n"
    "IF a\n"
    "   n := 2\n"
    "      ENDIF\n"
    "   #endif\n"
    "#if 0\n"
    "   ? n\n"
    "#endif\n"
    "\n"
    "   RETURN n\n",
};

// Short routines in harbour/core's style, one of them with a run of
// lines pasted flat: the run outnumbers the bodies' other lines, but the
// routines all start one step in.
const StyleCase PASTED_FLAT{
    "a run pasted flat",
    "FUNCTION Main()\n"
    "\n"
    "   ? Sum( 1, 2 )\n"
    "   ? Twice( 3 )\n"
    "\n"
    "   RETURN NIL\n"
    "\n"
    "STATIC FUNCTION Sum( a, b )\n"
    "\n"
    "   LOCAL n := a\n"
    "\n"
    "   IF n > 9\n"
    "      n := 9\n"
    "   ENDIF\n"
    "\n"
    "   RETURN n + b\n"
    "\n"
    "STATIC FUNCTION Twice( a )\n"
    "\n"
    "   ? \"twice\"\n"
    "   ? a\n"
    "   ? a * 2\n"
    "   ? a + a\n"
    "   ? a - a\n"
    "   ? a / 2\n"
    "   ? -a\n"
    "   ? a * a\n"
    "   ? a % 2\n"
    "   ? a * 3\n"
    "   ? a * 4\n"
    "   ? a * 5\n"
    "   ? a * 6\n"
    "   ? \"done\"\n"
    "\n"
    "   RETURN a * 2\n",
    "FUNCTION Main()\n"
    "\n"
    "   ? Sum( 1, 2 )\n"
    "   ? Twice( 3 )\n"
    "\n"
    "   RETURN NIL\n"
    "\n"
    "STATIC FUNCTION Sum( a, b )\n"
    "\n"
    "   LOCAL n := a\n"
    "\n"
    "   IF n > 9\n"
    "      n := 9\n"
    "   ENDIF\n"
    "\n"
    "   RETURN n + b\n"
    "\n"
    "STATIC FUNCTION Twice( a )\n"
    "\n"
    "   ? \"twice\"\n"
    "? a\n"
    "? a * 2\n"
    "? a + a\n"
    "? a - a\n"
    "? a / 2\n"
    "? -a\n"
    "? a * a\n"
    "? a % 2\n"
    "? a * 3\n"
    "? a * 4\n"
    "? a * 5\n"
    "? a * 6\n"
    "? \"done\"\n"
    "\n"
    "   RETURN a * 2\n",
};

// CASE one step in from DO CASE, with CASE lines pasted in at other
// columns and one at DO CASE's: those at neither way say nothing of it.
const StyleCase CASE_SCATTERED{
    "case indented, some pasted elsewhere",
    "FUNCTION Pick( n )\n"
    "   DO CASE\n"
    "      CASE n == 1\n"
    "         RETURN \"one\"\n"
    "      CASE n == 2\n"
    "         RETURN \"two\"\n"
    "      CASE n == 3\n"
    "         RETURN \"three\"\n"
    "      CASE n == 4\n"
    "         RETURN \"four\"\n"
    "      CASE n == 5\n"
    "         RETURN \"five\"\n"
    "      OTHERWISE\n"
    "         n := 0\n"
    "   ENDCASE\n"
    "   RETURN \"\"\n",
    "FUNCTION Pick( n )\n"
    "   DO CASE\n"
    "      CASE n == 1\n"
    "         RETURN \"one\"\n"
    "    CASE n == 2\n"
    "       RETURN \"two\"\n"
    "        CASE n == 3\n"
    "           RETURN \"three\"\n"
    "   CASE n == 4\n"
    "      RETURN \"four\"\n"
    "      CASE n == 5\n"
    "         RETURN \"five\"\n"
    "      OTHERWISE\n"
    "         n := 0\n"
    "   ENDCASE\n"
    "   RETURN \"\"\n",
};

// Step 4, with a loop's whole body pasted flat: more flat lines than the
// step's next rival, but fewer than those at the step.
const StyleCase STEP_PAST_FLAT_RUN{
    "step 4 past a run pasted flat",
    "FUNCTION Report( aRows )\n"
    "    LOCAL nTotal := 0, aRow\n"
    "    FOR EACH aRow IN aRows\n"
    "        IF aRow[ 1 ] == \"A\"\n"
    "            nTotal += aRow[ 2 ]\n"
    "            ? \"added\", aRow[ 2 ]\n"
    "        ELSEIF aRow[ 1 ] == \"B\"\n"
    "            nTotal -= aRow[ 2 ]\n"
    "            ? \"taken\", aRow[ 2 ]\n"
    "        ELSE\n"
    "            ? \"skipped\", aRow[ 1 ]\n"
    "        ENDIF\n"
    "    NEXT\n"
    "    IF nTotal < 0\n"
    "        ? \"negative\"\n"
    "        nTotal := 0\n"
    "    ENDIF\n"
    "    ? \"total\", nTotal\n"
    "    RETURN nTotal\n",
    "FUNCTION Report( aRows )\n"
    "    LOCAL nTotal := 0, aRow\n"
    "    FOR EACH aRow IN aRows\n"
    "IF aRow[ 1 ] == \"A\"\n"
    "nTotal += aRow[ 2 ]\n"
    "? \"added\", aRow[ 2 ]\n"
    "ELSEIF aRow[ 1 ] == \"B\"\n"
    "nTotal -= aRow[ 2 ]\n"
    "? \"taken\", aRow[ 2 ]\n"
    "ELSE\n"
    "? \"skipped\", aRow[ 1 ]\n"
    "ENDIF\n"
    "    NEXT\n"
    "    IF nTotal < 0\n"
    "        ? \"negative\"\n"
    "        nTotal := 0\n"
    "    ENDIF\n"
    "    ? \"total\", nTotal\n"
    "    RETURN nTotal\n",
};

// CASE one step in, with a DO CASE pasted in a step too far together with
// its first CASE lines: the CASE lines after it are read from ENDCASE,
// which stands where DO CASE should.
const StyleCase CASE_OPENER_PASTED{
    "case indented, DO CASE pasted in with its first CASE lines",
    "FUNCTION Key( nKey )\n"
    "   LOCAL cName := \"\"\n"
    "   DO WHILE nKey > 0\n"
    "      DO CASE\n"
    "         CASE nKey == 1\n"
    "            cName := \"one\"\n"
    "         CASE nKey == 2\n"
    "            cName := \"two\"\n"
    "         CASE nKey == 3\n"
    "            cName := \"three\"\n"
    "         CASE nKey == 4\n"
    "            cName := \"four\"\n"
    "         OTHERWISE\n"
    "            cName := \"many\"\n"
    "      ENDCASE\n"
    "      nKey--\n"
    "   ENDDO\n"
    "   RETURN cName\n",
    "FUNCTION Key( nKey )\n"
    "   LOCAL cName := \"\"\n"
    "   DO WHILE nKey > 0\n"
    "         DO CASE\n"
    "            CASE nKey == 1\n"
    "               cName := \"one\"\n"
    "            CASE nKey == 2\n"
    "               cName := \"two\"\n"
    "         CASE nKey == 3\n"
    "            cName := \"three\"\n"
    "         CASE nKey == 4\n"
    "            cName := \"four\"\n"
    "         OTHERWISE\n"
    "            cName := \"many\"\n"
    "      ENDCASE\n"
    "      nKey--\n"
    "   ENDDO\n"
    "   RETURN cName\n",
};

// Four CASE lines one step in from DO CASE, and OTHERWISE.
const char* const FOUR_CASES =
    "FUNCTION Name( nKey )\n"
    "   LOCAL cName\n"
    "   IF nKey < 0\n"
    "      nKey := 0\n"
    "   ENDIF\n"
    "   DO CASE\n"
    "      CASE nKey == 0\n"
    "         cName := \"none\"\n"
    "      CASE nKey == 1\n"
    "         cName := \"one\"\n"
    "      CASE nKey == 2\n"
    "         cName := \"two\"\n"
    "      CASE nKey == 3\n"
    "         cName := \"three\"\n"
    "      OTHERWISE\n"
    "         cName := \"many\"\n"
    "   ENDCASE\n"
    "   RETURN cName\n";

// The same style with only ENDCASE a column out: the CASE lines, all at
// one column, are read from DO CASE all the same.
const StyleCase ENDCASE_PASTED{
    "case indented, ENDCASE pasted a column out",
    FOUR_CASES,
    "FUNCTION Name( nKey )\n"
    "   LOCAL cName\n"
    "   IF nKey < 0\n"
    "      nKey := 0\n"
    "   ENDIF\n"
    "   DO CASE\n"
    "      CASE nKey == 0\n"
    "         cName := \"none\"\n"
    "      CASE nKey == 1\n"
    "         cName := \"one\"\n"
    "      CASE nKey == 2\n"
    "         cName := \"two\"\n"
    "      CASE nKey == 3\n"
    "         cName := \"three\"\n"
    "      OTHERWISE\n"
    "         cName := \"many\"\n"
    "    ENDCASE\n"
    "   RETURN cName\n",
};

// ENDCASE left flat, the last CASE lines pasted in behind DO CASE: a
// closer at column 0 says nothing of the CASE lines before it.
const StyleCase ENDCASE_FLAT{
    "case indented, ENDCASE left flat, CASE lines pasted out",
    FOUR_CASES,
    "FUNCTION Name( nKey )\n"
    "   LOCAL cName\n"
    "   IF nKey < 0\n"
    "      nKey := 0\n"
    "   ENDIF\n"
    "   DO CASE\n"
    "      CASE nKey == 0\n"
    "         cName := \"none\"\n"
    "      CASE nKey == 1\n"
    "         cName := \"one\"\n"
    "  CASE nKey == 2\n"
    "     cName := \"two\"\n"
    "  CASE nKey == 3\n"
    "     cName := \"three\"\n"
    "  OTHERWISE\n"
    "     cName := \"many\"\n"
    "ENDCASE\n"
    "   RETURN cName\n",
};

// DO CASE left flat with its first CASE lines, the others in place: those
// at column 0 with it show nothing.
const StyleCase DO_CASE_FLAT{
    "case indented, DO CASE left flat with its first CASE lines",
    FOUR_CASES,
    "FUNCTION Name( nKey )\n"
    "   LOCAL cName\n"
    "   IF nKey < 0\n"
    "      nKey := 0\n"
    "   ENDIF\n"
    "DO CASE\n"
    "CASE nKey == 0\n"
    "cName := \"none\"\n"
    "CASE nKey == 1\n"
    "cName := \"one\"\n"
    "      CASE nKey == 2\n"
    "         cName := \"two\"\n"
    "      CASE nKey == 3\n"
    "         cName := \"three\"\n"
    "      OTHERWISE\n"
    "         cName := \"many\"\n"
    "   ENDCASE\n"
    "   RETURN cName\n",
};

// Bodies a step in, with most of a body left flat from its first statement
// on: its declarations and RETURN, still a step in, say where it stands.
const StyleCase BODY_LEFT_FLAT{
    "body left flat, declarations and RETURN in place",
    "PROCEDURE Main()\n"
    "   LOCAL cName := \"x\"\n"
    "   LOCAL nCount := 0\n"
    "   LOCAL lDone := .F.\n"
    "   ? \"start\"\n"
    "   ? \"name\", cName\n"
    "   ? \"count\", nCount\n"
    "   ? \"done\", lDone\n"
    "   ?\n"
    "   nCount := 1\n"
    "   cName := \"y\"\n"
    "   ? \"name\", cName\n"
    "   ? \"count\", nCount\n"
    "   IF nCount > 0\n"
    "      lDone := .T.\n"
    "   ENDIF\n"
    "   ? \"end\"\n"
    "   RETURN\n",
    "PROCEDURE Main()\n"
    "   LOCAL cName := \"x\"\n"
    "   LOCAL nCount := 0\n"
    "   LOCAL lDone := .F.\n"
    "? \"start\"\n"
    "? \"name\", cName\n"
    "? \"count\", nCount\n"
    "? \"done\", lDone\n"
    "?\n"
    "nCount := 1\n"
    "cName := \"y\"\n"
    "? \"name\", cName\n"
    "? \"count\", nCount\n"
    "   IF nCount > 0\n"
    "      lDone := .T.\n"
    "   ENDIF\n"
    "   ? \"end\"\n"
    "   RETURN\n",
};

// Classes closed at their members' column, one step in from CLASS, as
// some GUI libraries write them; one closer flattened with a member.
const StyleCase ENDCLASS_WITH_MEMBERS_STYLE{
    "ENDCLASS with the members",
    "CLASS TCounter FROM TObject\n"
    "\n"
    "   DATA nCount INIT 0\n"
    "   METHOD Add\n"
    "\n"
    "   ENDCLASS\n"
    "\n"
    "METHOD Add() CLASS TCounter\n"
    "   ::nCount++\n"
    "   RETURN Self\n"
    "\n"
    "CLASS TPair\n"
    "   DATA a\n"
    "   DATA b\n"
    "   END CLASS\n"
    "\n"
    "CLASS TName\n"
    "   DATA cName\n"
    "   ENDCLASS\n",
    "CLASS TCounter FROM TObject\n"
    "\n"
    "   DATA nCount INIT 0\n"
    "   METHOD Add\n"
    "\n"
    "   ENDCLASS\n"
    "\n"
    "METHOD Add() CLASS TCounter\n"
    "   ::nCount++\n"
    "   RETURN Self\n"
    "\n"
    "CLASS TPair\n"
    "   DATA a\n"
    "   DATA b\n"
    "   END CLASS\n"
    "\n"
    "CLASS TName\n"
    "DATA cName\n"
    "ENDCLASS\n",
};

// ELSE and ELSEIF a column right of their IF, the statements a step in
// from IF, as some GUI libraries write them; CATCH stays at TRY's column.
// One IF's lines flattened, and one ELSE pasted a column further.
const StyleCase ELSE_OFF_IF{
    "ELSE a column off IF",
    "METHOD Size( n ) CLASS TPanel\n"
    "   IF n > 0\n"
    "      ::nWidth := n\n"
    "    ELSEIF n < 0\n"
    "      ::nWidth := -n\n"
    "    ELSE\n"
    "      ::nWidth := 1\n"
    "   ENDIF\n"
    "   TRY\n"
    "      IF ::lShown\n"
    "         ::Refresh()\n"
    "       ELSE\n"
    "         ::Show()\n"
    "      ENDIF\n"
    "   CATCH\n"
    "      ::nWidth := 0\n"
    "   END\n"
    "   RETURN Self\n"
    "\n"
    "METHOD Hide() CLASS TPanel\n"
    "   IF ::lShown\n"
    "      ::lShown := .F.\n"
    "    ELSE\n"
    "      ::lHidden := .T.\n"
    "   ENDIF\n"
    "   RETURN Self\n",
    "METHOD Size( n ) CLASS TPanel\n"
    "   IF n > 0\n"
    "      ::nWidth := n\n"
    "    ELSEIF n < 0\n"
    "      ::nWidth := -n\n"
    "     ELSE\n"
    "      ::nWidth := 1\n"
    "   ENDIF\n"
    "   TRY\n"
    "      IF ::lShown\n"
    "         ::Refresh()\n"
    "       ELSE\n"
    "         ::Show()\n"
    "      ENDIF\n"
    "   CATCH\n"
    "      ::nWidth := 0\n"
    "   END\n"
    "   RETURN Self\n"
    "\n"
    "METHOD Hide() CLASS TPanel\n"
    "IF ::lShown\n"
    "::lShown := .F.\n"
    "ELSE\n"
    "::lHidden := .T.\n"
    "ENDIF\n"
    "   RETURN Self\n",
};

const StyleCase* const STYLES[] = {
    &HARBOUR_CORE,       &FLAT_BODIES,    &RETURN_AT_ZERO,     &CASE_INDENTED,
    &LOWER_CASE,         &LINED_UP,       &BODY_BY_FOUR,       &NESTED_BY_IF,
    &PASTED_FLAT,        &CASE_SCATTERED, &STEP_PAST_FLAT_RUN, &ENDCLASS_WITH_MEMBERS_STYLE,
    &CASE_OPENER_PASTED, &ENDCASE_PASTED, &ENDCASE_FLAT,       &DO_CASE_FLAT,
    &BODY_LEFT_FLAT,     &ELSE_OFF_IF};

// A window defined by a library's commands, its lines indented under
// DEFINE WINDOW up to END WINDOW, and a menu whose items are not.
const char* const WINDOWS =
    "FUNCTION Main()\n"
    "   DEFINE WINDOW w AT 0, 0\n"
    "      @ 1, 1 LABEL l\n"
    "   END WINDOW\n"
    "   MENU m\n"
    "   MENUITEM \"a\"\n"
    "   ENDMENU\n"
    "   RETURN NIL\n";

std::string format_in(ScratchDir& dir, const std::string& text,
                      const std::vector<std::string>& options = {}) {
  write_file(dir.file("a.prg"), text);
  std::vector<std::string> arguments = {"a.prg", "--dialect=harbour", "--eol=lf", "--quiet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult result = run_marqueth(dir.path(), arguments);
  EXPECT_EQ(result.exit_status, 0) << result.standard_error;
  return read_file(dir.file("a.prg"));
}

TEST(HouseStyle, AFileInItsOwnStyleComesOutUnchanged) {
  for (const StyleCase* style : STYLES) {
    ScratchDir dir;
    EXPECT_EQ(format_in(dir, style->kept), style->kept) << style->name;
  }
}

TEST(HouseStyle, LinesOutOfPlaceAreMendedToTheFilesStyle) {
  for (const StyleCase* style : STYLES) {
    ScratchDir dir;
    ASSERT_NE(std::string(style->scrambled), style->kept) << style->name;
    EXPECT_EQ(format_in(dir, style->scrambled), style->kept) << style->name;
  }
}

// Code under #if lines is nested only where the file shows it: a #if at
// the code's column with its code at the same column, or a #if at column 0,
// leaves the code at its block's column; --conditional-code states it.
TEST(HouseStyle, CodeUnderIfIsNestedOnlyWhereTheFileNestsIt) {
  ScratchDir dir;
  const std::string at_code =
      "FUNCTION Main()\n"
      "   LOCAL n := 0\n"
      "   #ifdef A\n"
      "   n := 1\n"
      "   #endif\n"
      "   #ifdef B\n"
      "   n := 2\n"
      "   #endif\n"
      "   RETURN n\n";
  const std::string at_zero =
      "FUNCTION Main()\n"
      "   LOCAL n := 0\n"
      "#ifdef A\n"
      "   n := 1\n"
      "#endif\n"
      "   RETURN n\n";
  const std::string nested =
      "FUNCTION Main()\n"
      "   LOCAL n := 0\n"
      "   #ifdef A\n"
      "      n := 1\n"
      "   #endif\n"
      "   #ifdef B\n"
      "      n := 2\n"
      "   #endif\n"
      "   RETURN n\n";
  EXPECT_EQ(format_in(dir, at_code, {"--directive-column=code"}), at_code);
  EXPECT_EQ(format_in(dir, at_zero), at_zero);
  EXPECT_EQ(format_in(dir, nested), nested);
  // Stated, it wins over what the file shows, both ways.
  EXPECT_EQ(format_in(dir, at_code, {"--conditional-code=inside"}), nested);
  EXPECT_EQ(format_in(dir, nested, {"--conditional-code=flat", "--directive-column=code"}),
            at_code);
  // A #if left at column 0 inside a routine nests nothing, stated or not.
  EXPECT_EQ(format_in(dir, at_zero, {"--conditional-code=nested"}), at_zero);
  write_file(dir.file("a.prg"), at_code);
  write_file(dir.file("b.prg"), nested);
  RunResult shown =
      run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg", "b.prg"});
  EXPECT_NE(shown.standard_output.find("a.prg: --indent=3 --indent-routines"), std::string::npos);
  EXPECT_NE(shown.standard_output.find("--conditional-code=flat"), std::string::npos);
  EXPECT_NE(shown.standard_output.find("--conditional-code=inside"), std::string::npos);
}

// A comment line under the comment that ends the line above, at its
// column, goes on from it: it stays under it, and moves with its line; one
// at another column is a comment line like any other.
TEST(HouseStyle, ACommentUnderTheLineAbovesCommentStaysUnderIt) {
  ScratchDir dir;
  struct Row {
    const char* given;
    const char* formatted;
  };
  const Row rows[] = {
      {"FUNCTION Main()\n"
       "   LOCAL n := 0    // the count\n"
       "                   // of lines\n"
       "                   && and more\n"
       "   ? \"a // b\"  // not at the string's //\n"
       "               // so here\n"
       "   RETURN n\n",
       nullptr},
      {"FUNCTION Main()\n"
       "n := 2    // the count\n"
       "          // of lines\n"
       "   RETURN n\n",
       "FUNCTION Main()\n"
       "   n := 2    // the count\n"
       "             // of lines\n"
       "   RETURN n\n"},
      {"FUNCTION Main()\n"
       "   n := 2    // the count\n"
       "           // of lines\n"
       "   RETURN n\n",
       "FUNCTION Main()\n"
       "   n := 2    // the count\n"
       "   // of lines\n"
       "   RETURN n\n"},
  };
  for (const Row& row : rows) {
    const char* formatted = row.formatted != nullptr ? row.formatted : row.given;
    EXPECT_EQ(format_in(dir, row.given), formatted) << row.given;
  }
}

TEST(HouseStyle, CheckAndTheFilterReadTheStyleToo) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), CASE_INDENTED.kept);
  RunResult check = run_marqueth(dir.path(), {"--check", "--dialect=harbour", "--eol=lf", "a.prg"});
  EXPECT_EQ(check.exit_status, 0) << check.standard_output;
  // Compared as it is formatted in the default style, then compared afresh
  // in its own: a line out of place still shows.
  write_file(dir.file("b.prg"), CASE_INDENTED.scrambled);
  check = run_marqueth(dir.path(), {"--check", "--dialect=harbour", "--eol=lf", "a.prg", "b.prg"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.standard_output, "b.prg\n");
  RunResult filtered = run_marqueth_on_input(dir.path(), {"-", "--dialect=harbour", "--eol=lf"},
                                             CASE_INDENTED.scrambled);
  EXPECT_EQ(filtered.standard_output, CASE_INDENTED.kept);
}

// A file whose own style writes less than the default one: what the first
// pass wrote is cut away. With the text on the screen (-s) or blank lines
// dropped (-b), the style is read before the one pass.
TEST(HouseStyle, EveryWayOfRunningGivesTheSameText) {
  ScratchDir dir;
  RunResult filtered =
      run_marqueth_on_input(dir.path(), {"-", "--dialect=harbour", "--eol=lf"}, LOWER_CASE.kept);
  EXPECT_EQ(filtered.standard_output, LOWER_CASE.kept);
  write_file(dir.file("a.prg"), LOWER_CASE.scrambled);
  RunResult diff = run_marqueth(dir.path(), {"--diff", "--dialect=harbour", "--eol=lf", "a.prg"});
  EXPECT_NE(diff.standard_output.find("\n+        return x\n"), std::string::npos)
      << diff.standard_output;
  EXPECT_EQ(diff.standard_output.find("+    case"), std::string::npos) << diff.standard_output;
  EXPECT_EQ(format_in(dir, LOWER_CASE.scrambled, {"-s"}), LOWER_CASE.kept);
  std::string without_blank_lines = LOWER_CASE.kept;
  without_blank_lines.erase(without_blank_lines.find("\n\n"), 1);
  EXPECT_EQ(format_in(dir, LOWER_CASE.kept, {"-b"}), without_blank_lines);
  EXPECT_EQ(format_in(dir, LOWER_CASE.scrambled, {"-C"}), format_in(dir, LOWER_CASE.kept, {"-C"}));
}

// Formatting again in the file's own style starts by emptying what the first
// pass wrote; where that fails, the run fails as a failed write and the
// source is left as it was.
TEST(HouseStyle, AFailureToStartAgainLeavesTheSourceAsItWas) {
  if (!strace_available()) GTEST_SKIP() << "strace is not available to fail the call";
  ScratchDir dir;
  write_file(dir.file("a.prg"), LOWER_CASE.scrambled);
  RunResult result = run_program(
      dir.path(), {"strace", "-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", "/dev/null",
                   "-e", "trace=ftruncate", "-e", "inject=ftruncate:error=EIO", marqueth_binary(),
                   "a.prg", "--dialect=harbour", "--quiet"});
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_NE(result.standard_output.find("Cannot write temp file !"), std::string::npos)
      << result.standard_output;
  EXPECT_EQ(read_file(dir.file("a.prg")), LOWER_CASE.scrambled);
  EXPECT_FALSE(file_exists(dir.file("indent.xxx")));
}

// A file indented by many hands, at no step that a third of its lines
// show: its lines keep their columns, where the default rules would move
// most of them. A flat file shows no style either, and is indented; so is
// the same file where a step is given, and a jumble of blanks (spaces
// before tabs) that no editor writes.
const char* const UNEVEN =
    "FUNCTION Load( cFile )\n"
    "  LOCAL nLen\n"
    "  IF File( cFile )\n"
    "       nLen := FSize( cFile )\n"
    "       IF nLen > 0\n"
    "         Read( cFile )\n"
    "       ENDIF\n"
    "  ENDIF\n"
    "RETURN nLen\n"
    "\n"
    "FUNCTION Save( cFile )\n"
    "    IF lDirty\n"
    "     Write( cFile )\n"
    "     lDirty := .F.\n"
    "     FOR i := 1 TO 3\n"
    "          Flush()\n"
    "     NEXT\n"
    "    ENDIF\n"
    "    DO WHILE lBusy\n"
    "      Wait()\n"
    "    ENDDO\n"
    "RETURN NIL\n";

// Mostly in tabs, step 8, one routine in spaces by 3: its lines keep their
// blanks.
const char* const MIXED_BLANKS =
    "FUNCTION f( a )\n\tIF a\n\t\tb := 2\n\tELSE\n\t\tb := 3\n\tENDIF\n"
    "\tFOR i := 1 TO 3\n\t\tg( i )\n\tNEXT\n\tRETURN b\n\n"
    "FUNCTION g( a )\n\tIF a\n\t\tb := 2\n\tENDIF\n\tRETURN b\n\n"
    "FUNCTION h( a )\n   LOCAL c := 1\n   IF a\n      c := 2\n"
    "      IF c > 1\n         c := 3\n      ENDIF\n   ENDIF\n   RETURN c\n";

// The words of a line of options.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  for (size_t start = 0; start < line.size();) {
    size_t end = line.find_first_of(" \n", start);
    if (end == std::string::npos) end = line.size();
    if (end > start) words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A file whose style sets the aspects that a step or an indent style stated
// would otherwise leave at their defaults (FOR's and CASE's statements
// lined up, bodies by another step, the lines' own columns, lines in the
// other blanks), formatted with the options --show-style prints for it,
// comes out as it does with none: unchanged. Without the options of those
// aspects, the step stated would move its lines.
TEST(HouseStyle, AFileFormattedWithTheStyleItShowsIsUnchanged) {
  for (const char* text : {LINED_UP.kept, BODY_BY_FOUR.kept, UNEVEN, MIXED_BLANKS}) {
    SCOPED_TRACE(text);
    ScratchDir dir;
    write_file(dir.file("a.prg"), text);
    RunResult shown = run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg"});
    ASSERT_EQ(shown.exit_status, 0);
    ASSERT_EQ(shown.standard_output.compare(0, 7, "a.prg: "), 0);
    std::vector<std::string> options = words_of(shown.standard_output.substr(7));
    EXPECT_EQ(format_in(dir, text, options), text);
    std::vector<std::string> older;
    for (const std::string& option : options) {
      bool new_aspect = option.find("-offset=") != std::string::npos ||
                        option.rfind("--line-columns=", 0) == 0 ||
                        option.rfind("--minority-step=", 0) == 0;
      if (!new_aspect) older.push_back(option);
    }
    EXPECT_NE(format_in(dir, text, older), text);
  }
}

// Each of those aspects stated wins over what the file shows, a number
// or the default's word alike.
TEST(HouseStyle, AnAspectStatedIsNotRead) {
  struct Case {
    const char* text;
    const char* option;
    const char* shown;  // a piece of the text formatted
  };
  const Case cases[] = {
      {LINED_UP.kept, "--for-offset=step", "   FOR n := 1 TO Len( ::Children )\n      xValue"},
      {LINED_UP.kept, "--for-offset=2", "   FOR n := 1 TO Len( ::Children )\n     xValue"},
      {LINED_UP.kept, "--case-offset=step", "CASE ::Children[ n ]:lEdit\n             xValue"},
      {BODY_BY_FOUR.kept, "--body-offset=step", "function Start()\n   local cKey"},
      {BODY_BY_FOUR.kept, "--body-offset=2", "function Start()\n  local cKey"},
      {UNEVEN, "--line-columns=place", "FUNCTION Load( cFile )\n   LOCAL nLen\n   IF"},
      {MIXED_BLANKS, "--minority-step=none", "FUNCTION h( a )\n\tLOCAL c := 1\n\tIF a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ScratchDir dir;
    std::string formatted = format_in(dir, c.text, {c.option});
    EXPECT_NE(formatted.find(c.shown), std::string::npos) << formatted;
  }
}

TEST(HouseStyle, AFileAtNoConsistentStepKeepsItsColumns) {
  ScratchDir dir;
  EXPECT_EQ(format_in(dir, UNEVEN), UNEVEN);
  std::string flat;
  for (size_t start = 0; start < std::strlen(UNEVEN);) {
    size_t end = std::string(UNEVEN).find('\n', start);
    std::string line = std::string(UNEVEN).substr(start, end - start);
    flat += line.substr(line.find_first_not_of(' ') == std::string::npos
                            ? line.size()
                            : line.find_first_not_of(' ')) +
            "\n";
    start = end + 1;
  }
  std::string indented = format_in(dir, flat);
  EXPECT_NE(indented.find("\n   IF File( cFile )\n      nLen := FSize( cFile )\n"),
            std::string::npos)
      << indented;
  std::string stated = format_in(dir, UNEVEN, {"--indent=2"});
  EXPECT_NE(stated.find("\n  IF File( cFile )\n    nLen := FSize( cFile )\n"), std::string::npos)
      << stated;
  std::string jumbled = UNEVEN;
  for (size_t at = jumbled.find("\n  "); at != std::string::npos;
       at = jumbled.find("\n  ", at + 3)) {
    jumbled.replace(at + 1, 2, " \t");
  }
  EXPECT_NE(format_in(dir, jumbled), jumbled);
}

// A file in tabs whose routines each stand their own number of spaces past
// the tab keeps its columns; statements of it left at column 0 take back
// the blanks of the statement before them at their level.
TEST(HouseStyle, AFileInTabsAtNoConsistentStepMendsStatementsLeftFlat) {
  const char* kept =
      "FUNCTION f( a )\n\t  LOCAL b := 1\n\t  b := b + a\n\t  b := b * 2\n\t  b := b - 1\n"
      "\t  IF a > 1\n\t     b := 2\n\t     b := b * a\n\t  ENDIF\n\t  RETURN b\n\n"
      "FUNCTION g( a )\n\t LOCAL b := 1\n\t b := b + a\n\t b := b * 2\n\t b := b - 1\n"
      "\t IF a > 1\n\t    b := 2\n\t    b := b * a\n\t ENDIF\n\t RETURN b\n\n"
      "FUNCTION h( a )\n\t   LOCAL b := 1\n\t   b := b + a\n\t   b := b * 2\n\t   b := b - 1\n"
      "\t   IF a > 1\n\t     b := 2\n\t     b := b * a\n\t   ENDIF\n\t   RETURN b\n";
  const char* left_flat =
      "FUNCTION f( a )\n\t  LOCAL b := 1\n\t  b := b + a\nb := b * 2\n\t  b := b - 1\n"
      "\t  IF a > 1\n\t     b := 2\n\t     b := b * a\n\t  ENDIF\n\t  RETURN b\n\n"
      "FUNCTION g( a )\n\t LOCAL b := 1\n\t b := b + a\nb := b * 2\n\t b := b - 1\n"
      "\t IF a > 1\n\t    b := 2\n\t    b := b * a\n\t ENDIF\n\t RETURN b\n\n"
      "FUNCTION h( a )\n\t   LOCAL b := 1\n\t   b := b + a\nb := b * 2\n\t   b := b - 1\n"
      "\t   IF a > 1\n\t     b := 2\n\t     b := b * a\n\t   ENDIF\n\t   RETURN b\n";
  ScratchDir dir;
  EXPECT_EQ(format_in(dir, kept), kept);
  EXPECT_EQ(format_in(dir, left_flat), kept);
}

// Files of one run each come out as they do alone, whatever a file before
// them was formatted in: the second file's statements stand where the
// first's, formatted twice (in steps of 2), stood, with other words.
TEST(HouseStyle, EachFileOfARunIsFormattedAsAlone) {
  const std::string first =
      "PROCEDURE Main()\n"
      "  IF a\n"
      "    ? 1\n"
      "  ENDIF\n"
      "  RETURN\n";
  const std::string second =
      "PROCEDURE Main()\n"
      "  x(a)\n"
      "    ? 1\n"
      "  ? 222\n"
      "  RETURN\n";
  ScratchDir dir;
  const std::string first_alone = format_in(dir, first);
  const std::string second_alone = format_in(dir, second);
  ASSERT_EQ(first_alone, first);  // read in its own steps of 2
  write_file(dir.file("a.prg"), first);
  write_file(dir.file("b.prg"), second);
  RunResult result = run_marqueth(
      dir.path(), {"a.prg", "b.prg", "--dialect=harbour", "--eol=lf", "--quiet", "--jobs=1"});
  EXPECT_EQ(result.exit_status, 0) << result.standard_error;
  EXPECT_EQ(read_file(dir.file("a.prg")), first_alone);
  EXPECT_EQ(read_file(dir.file("b.prg")), second_alone);
}

// A file longer than the sample the style is read from: its first pass
// stops where the sample ends, and the whole text is formatted again in the
// style the sample shows, with the lines after it mended to it too.
TEST(HouseStyle, AFileLongerThanTheSampleIsFormattedWholeInItsOwnStyle) {
  std::string kept;
  std::string scrambled;
  while (kept.size() < 100 * 1024) {
    kept += CASE_INDENTED.kept;
    scrambled += CASE_INDENTED.kept;
  }
  scrambled += CASE_INDENTED.scrambled;
  kept += CASE_INDENTED.kept;
  ScratchDir dir;
  EXPECT_EQ(format_in(dir, scrambled), kept);
  write_file(dir.file("a.prg"), kept);
  RunResult check = run_marqueth(dir.path(), {"--check", "--dialect=harbour", "--eol=lf", "a.prg"});
  EXPECT_EQ(check.exit_status, 0) << check.standard_output;
  RunResult filtered =
      run_marqueth_on_input(dir.path(), {"-", "--dialect=harbour", "--eol=lf"}, scrambled);
  EXPECT_EQ(filtered.standard_output, kept);
  // In the default style, the first pass goes on to the end.
  std::string plain;
  while (plain.size() < 100 * 1024) plain += HARBOUR_CORE.kept;
  EXPECT_EQ(format_in(dir, plain + HARBOUR_CORE.scrambled), plain + HARBOUR_CORE.kept);
}

TEST(HouseStyle, OptionsWinOverWhatTheFileShows) {
  ScratchDir dir;
  std::string opened = format_in(dir, CASE_INDENTED.kept, {"--case-column=opener", "--indent=2"});
  EXPECT_EQ(opened,
            "FUNCTION Pick( n )\n"
            "  DO CASE\n"
            "  CASE n == 1\n"
            "    RETURN \"one\"\n"
            "  CASE n == 2\n"
            "    RETURN \"two\"\n"
            "  OTHERWISE\n"
            "    n := 0\n"
            "  ENDCASE\n"
            "  RETURN \"\"\n");
  std::string indented =
      format_in(dir, RETURN_AT_ZERO.kept, {"--return-column=body", "--declaration-column=body"});
  EXPECT_EQ(indented.substr(0, 30), "FUNCTION One( x )\n    LOCAL y\n");
  EXPECT_NE(indented.find("    RETURN y\n"), std::string::npos) << indented;
  std::string at_class =
      format_in(dir, ENDCLASS_WITH_MEMBERS_STYLE.kept, {"--endclass-column=class"});
  EXPECT_EQ(
      at_class,
      "CLASS TCounter FROM TObject\n\n   DATA nCount INIT 0\n   METHOD Add\n\nENDCLASS\n\n"
      "METHOD Add() CLASS TCounter\n   ::nCount++\n   RETURN Self\n\n"
      "CLASS TPair\n   DATA a\n   DATA b\nEND CLASS\n\nCLASS TName\n   DATA cName\nENDCLASS\n");
  const char* closed_at_class = "CLASS TPair\n   DATA a\nENDCLASS\n";
  EXPECT_EQ(format_in(dir, closed_at_class, {"--endclass-column=members"}),
            "CLASS TPair\n   DATA a\n   ENDCLASS\n");
  // ELSE at IF's column stated over the file's ELSE a column off; a column
  // stated on a file of ELSE at IF; a step or more is no offset.
  std::string at_if = format_in(dir, ELSE_OFF_IF.kept, {"--else-offset=0"});
  EXPECT_NE(at_if.find("   IF n > 0\n      ::nWidth := n\n   ELSEIF n < 0\n"), std::string::npos)
      << at_if;
  EXPECT_NE(at_if.find("      IF ::lShown\n         ::Refresh()\n      ELSE\n"), std::string::npos)
      << at_if;
  const char* else_at_if = "IF a\n   b()\nELSEIF c\n   d()\nELSE\n   e()\nENDIF\n";
  EXPECT_EQ(format_in(dir, else_at_if, {"--else-offset=2"}),
            "IF a\n   b()\n  ELSEIF c\n   d()\n  ELSE\n   e()\nENDIF\n");
  EXPECT_EQ(format_in(dir, else_at_if, {"--else-offset=3"}), else_at_if);
  EXPECT_EQ(format_in(dir, else_at_if, {"--indent=4", "--else-offset=3"}),
            "IF a\n    b()\n   ELSEIF c\n    d()\n   ELSE\n    e()\nENDIF\n");
}

TEST(HouseStyle, EditorConfigWinsOverWhatTheFileShows) {
  if (!MARQUETH_EDITORCONFIG) GTEST_SKIP() << "this build reads no .editorconfig";
  ScratchDir dir;
  write_file(dir.file(".editorconfig"), "[*]\nindent_size = 2\n");
  std::string formatted = format_in(dir, RETURN_AT_ZERO.kept);
  // The step is the .editorconfig's; the rest is still the file's own.
  EXPECT_EQ(formatted,
            "FUNCTION One( x )\nLOCAL y\n  IF x\n    y := 1\n  ENDIF\n  y++\nRETURN y\n\n"
            "FUNCTION Two( x )\nLOCAL z\n  WHILE x\n    x := .F.\n  ENDDO\nRETURN z\n");
}

TEST(HouseStyle, ShowStylePrintsEachFilesStyleAsOptions) {
  ScratchDir dir;
  write_file(dir.file("a.prg"), CASE_INDENTED.kept);
  write_file(dir.file("b.prg"), RETURN_AT_ZERO.kept);
  write_file(dir.file("c.prg"), "? 1\n");
  write_file(dir.file("d.prg"), WINDOWS);
  write_file(dir.file("e.prg"), LINED_UP.kept);
  write_file(dir.file("f.prg"), BODY_BY_FOUR.kept);
  write_file(dir.file("g.prg"), UNEVEN);
  write_file(dir.file("h.prg"), MIXED_BLANKS);
  write_file(dir.file("i.prg"), ELSE_OFF_IF.kept);
  RunResult result =
      run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg", "b.prg", "c.prg",
                                "d.prg", "e.prg", "f.prg", "g.prg", "h.prg", "i.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output,
            "a.prg: --indent=8 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=indented "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=step --for-offset=step "
            "--case-offset=step "
            "--else-offset=0 --minority-step=none --command-blocks=none\n"
            "b.prg: --indent=4 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=routine --case-column=opener "
            "--declaration-column=routine --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=step --for-offset=step "
            "--case-offset=step "
            "--else-offset=0 --minority-step=none --command-blocks=none\n"
            "c.prg: --indent=3 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=opener "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=step --for-offset=step "
            "--case-offset=step "
            "--else-offset=0 --minority-step=none --command-blocks=none\n"
            "d.prg: --indent=3 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=opener "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=step --for-offset=step "
            "--case-offset=step "
            "--else-offset=0 --minority-step=none --command-blocks=DEFINE:WINDOW\n"
            "e.prg: --indent=3 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=routine --case-column=indented "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=step --for-offset=4 "
            "--case-offset=5 "
            "--else-offset=0 --minority-step=none --command-blocks=none\n"
            "f.prg: --indent=3 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=opener "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=4 --for-offset=step "
            "--case-offset=step "
            "--else-offset=0 --minority-step=none --command-blocks=none\n"
            "g.prg: --indent=3 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=opener "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=keep --body-offset=step --for-offset=step "
            "--case-offset=step "
            "--else-offset=0 --minority-step=none --command-blocks=none\n"
            "h.prg: --indent=8 --indent-routines --indent-style=tab --tab-width=8 "
            "--return-column=body --case-column=opener "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=step --for-offset=step "
            "--case-offset=step "
            "--else-offset=0 --minority-step=3 --command-blocks=none\n"
            "i.prg: --indent=3 --indent-routines --indent-style=space --tab-width=8 "
            "--return-column=body --case-column=opener "
            "--declaration-column=body --closer-column=body --comment-column=code "
            "--directive-column=zero --conditional-code=flat --section-column=members "
            "--endclass-column=class --line-columns=place --body-offset=step --for-offset=step "
            "--case-offset=step --else-offset=1 --minority-step=none --command-blocks=none\n");
  // Nothing is written.
  EXPECT_EQ(read_file(dir.file("a.prg")), CASE_INDENTED.kept);
  RunResult given = run_marqueth(
      dir.path(), {"--show-style", "--dialect=harbour", "--case-column=opener", "a.prg"});
  EXPECT_NE(given.standard_output.find("--case-column=opener"), std::string::npos);
}

// Comment lines stand with the code: one left at column 0 with the
// unindented block after it goes back in with that block, while
// commented-out code at 0 among indented lines stays there, and so does a
// note under the routine's first line.
TEST(HouseStyle, ACommentLeftFlatWithItsCodeIsMended) {
  const std::string routine = "FUNCTION Main( x )\n";
  const std::string body =
      "\n"
      "   LOCAL y := 0\n"
      "\n"
      "   // one\n"
      "   IF x\n"
      "      // two\n"
      "      y := 1\n"
      "      x := 2\n";
  const std::string head = routine + body;
  const std::string tail =
      "   ENDIF\n"
      "\n"
      "   RETURN y\n";
  const std::string kept =
      head + "      // three\n      IF y > 0\n         y := 2\n      ENDIF\n" + tail;
  const std::string flat = head + "// three\nIF y > 0\ny := 2\nENDIF\n" + tail;
  const std::string commented_out =
      head + "// y := 3\n      IF y > 0\n         y := 2\n      ENDIF\n" + tail;
  // A note at column 0 under the routine's first line stays there too.
  const std::string noted = routine + "// the entry\n" + body + tail;
  ScratchDir dir;
  EXPECT_EQ(format_in(dir, kept), kept);
  EXPECT_EQ(format_in(dir, flat), kept);
  EXPECT_EQ(format_in(dir, commented_out), commented_out);
  EXPECT_EQ(format_in(dir, noted), noted);
}

// A file of one routine whose first statements were left at column 0 has
// its blocks a step in from a body one step in: those statements go back in.
TEST(HouseStyle, ARoutineWhoseFirstLinesWereLeftFlatIsMended) {
  std::string flat;
  std::string indented;
  for (const char* statement : {"? 1", "? 2", "? 3", "? 4", "? 5", "? 6", "? 7", "? 8"}) {
    flat += std::string(statement) + "\n";
    indented += "   " + std::string(statement) + "\n";
  }
  const std::string block =
      "   IF a\n      v()\n      w()\n      x()\n      y()\n      z()\n   ENDIF\n";
  const std::string head = "FUNCTION Main( a )\n\n";
  const std::string tail = "\n   RETURN NIL\n";
  const std::string kept = head + indented + block + block + tail;
  ScratchDir dir;
  EXPECT_EQ(format_in(dir, kept), kept);
  EXPECT_EQ(format_in(dir, head + flat + block + block + tail), kept);
}

// A small file in tabs, its TEXT block's lines led by tabs too, comes out
// as it is; its code left flat, the lines the flat body indents are
// indented with a tab, as the TEXT lines show, not with spaces.
TEST(HouseStyle, CodeLeftFlatInAFileInTabsIsIndentedWithTabs) {
  const std::string text = "TEXT\n\t\t<p>Hello</p>\nENDTEXT\n";
  const std::string kept =
      "PROCEDURE Main( a )\n\tIF a\n\t\t? 1\n\tENDIF\n\tTEXT\n\t\t<p>Hello</p>\n\tENDTEXT\n"
      "RETURN\n";
  ScratchDir dir;
  EXPECT_EQ(format_in(dir, kept), kept);
  EXPECT_EQ(format_in(dir, "PROCEDURE Main( a )\nIF a\n? 1\nENDIF\n" + text + "RETURN\n"),
            "PROCEDURE Main( a )\nIF a\n\t? 1\nENDIF\n" + text + "RETURN\n");
}

// A file whose lines go more than one way for an aspect, with few of them
// the way read, is named on standard error with that aspect; the options
// on standard output are the same. An aspect stated is not read.
TEST(HouseStyle, ShowStyleNamesWhatItReadOnLittleEvidence) {
  ScratchDir dir;
  const std::string mixed =
      "FUNCTION Main()\n"
      "   // one\n"
      "   x := 1\n"
      "   // two\n"
      "   IF x\n"
      "      // three\n"
      "      y := 2\n"
      "// four, at column 0\n"
      "   ENDIF\n"
      "   // five\n"
      "   RETURN NIL\n";
  write_file(dir.file("a.prg"), mixed);
  write_file(dir.file("b.prg"), CASE_INDENTED.kept);
  RunResult result =
      run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg", "b.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error,
            "a.prg: mixed, read on little evidence: --comment-column=keep-zero\n");
  EXPECT_NE(result.standard_output.find("a.prg: --indent=3 "), std::string::npos);
  RunResult stated = run_marqueth(
      dir.path(), {"--show-style", "--dialect=harbour", "--comment-column=code", "a.prg"});
  EXPECT_EQ(stated.standard_error, "");
}

// The code under #if inside a routine, one block a step in and one not,
// is named like any other aspect so read; stated, it is not read.
TEST(HouseStyle, ShowStyleNamesCodeUnderIfReadOnLittleEvidence) {
  ScratchDir dir;
  write_file(dir.file("a.prg"),
             "FUNCTION Main()\n"
             "   LOCAL n := 0\n"
             "   #ifdef A\n"
             "      n := 1\n"
             "   #endif\n"
             "   #ifdef B\n"
             "   n := 2\n"
             "   #endif\n"
             "   IF n > 1\n"
             "      n := 3\n"
             "   ENDIF\n"
             "   RETURN n\n");
  RunResult result = run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error,
            "a.prg: mixed, read on little evidence: --conditional-code=flat\n");
  RunResult stated = run_marqueth(
      dir.path(), {"--show-style", "--dialect=harbour", "--conditional-code=nested", "a.prg"});
  EXPECT_EQ(stated.standard_error, "");
}

// The command blocks, however they are given, in the order every aspect
// takes: options, then .editorconfig, then what the file shows (WINDOWS
// shows DEFINE WINDOW and not its MENU), then none. A list given is the
// whole list: the file's pairs are not added to it. --show-style prints
// what the run formats with.
TEST(HouseStyle, CommandBlocksAreStatedOrReadInTheirOrder) {
  const std::string kept = WINDOWS;
  std::string none = kept;
  none.replace(none.find("      @ 1"), 6, "   ");
  std::string both = kept;
  both.replace(both.find("   MENUITEM"), 3, "      ");
  std::string menu_only = none;
  menu_only.replace(menu_only.find("   MENUITEM"), 3, "      ");
  struct Row {
    std::vector<std::string> options;
    const char* editorconfig;  // nullptr: none
    const std::string& formatted;
    const char* shown;  // the value --show-style prints
  };
  const Row rows[] = {
      {{}, nullptr, kept, "DEFINE:WINDOW"},
      {{"--command-blocks=none"}, nullptr, none, "none"},
      {{"--command-blocks=NONE"}, nullptr, none, "none"},
      {{"--command-blocks=Menu:Menu"}, nullptr, menu_only, "MENU:MENU"},
      {{"--command-blocks=define:window,menu:menu"}, nullptr, both, "DEFINE:WINDOW,MENU:MENU"},
      {{"--command-blocks=MENU:MENU", "--command-blocks=DEFINE:WINDOW,MENU:MENU"},
       nullptr,
       both,
       "MENU:MENU,DEFINE:WINDOW"},
      {{}, "marqueth_command_blocks = none", none, "none"},
      {{}, "marqueth_command_blocks = MENU:MENU , define:window", both, "MENU:MENU,DEFINE:WINDOW"},
      {{"--command-blocks=none"}, "marqueth_command_blocks = MENU:MENU", none, "none"},
      {{"--indent=3"}, "marqueth_command_blocks = MENU:MENU", menu_only, "MENU:MENU"},
      // Not understood: as if not there.
      {{}, "marqueth_command_blocks = END:IF", kept, "DEFINE:WINDOW"},
  };
  for (const Row& row : rows) {
    std::string name = row.options.empty() ? "" : row.options.back();
    if (row.editorconfig != nullptr) name += std::string(" / ") + row.editorconfig;
    SCOPED_TRACE(name);
    if (row.editorconfig != nullptr && !MARQUETH_EDITORCONFIG) continue;
    ScratchDir dir;
    if (row.editorconfig != nullptr) {
      write_file(dir.file(".editorconfig"), std::string("[*]\n") + row.editorconfig + "\n");
    }
    EXPECT_EQ(format_in(dir, kept, row.options), row.formatted);
    std::vector<std::string> show = {"--show-style", "--dialect=harbour", "a.prg"};
    show.insert(show.end(), row.options.begin(), row.options.end());
    write_file(dir.file("a.prg"), kept);
    RunResult shown = run_marqueth(dir.path(), show);
    std::string ending = std::string(" --command-blocks=") + row.shown + "\n";
    ASSERT_GE(shown.standard_output.size(), ending.size()) << shown.standard_error;
    EXPECT_EQ(shown.standard_output.substr(shown.standard_output.size() - ending.size()), ending);
  }
}

// A block that ACTIVATE closes, read from the file or stated with a "+"
// before its word: --show-style prints it so, and the printed list states it.
TEST(HouseStyle, BlocksClosedByActivateAreReadAndStated) {
  const std::string kept =
      "FUNCTION Main()\n"
      "   DEFINE DIALOG oDlg TITLE \"Edit\"\n"
      "      @ 1, 1 SAY \"Name\" OF oDlg\n"
      "      @ 1, 8 GET cName OF oDlg\n"
      "   ACTIVATE DIALOG oDlg CENTERED\n"
      "   RETURN NIL\n";
  std::string out_of_place = kept;
  out_of_place.replace(out_of_place.find("      @ 1, 8"), 6, "");
  ScratchDir dir;
  write_file(dir.file("a.prg"), kept);
  RunResult shown = run_marqueth(dir.path(), {"--show-style", "--dialect=harbour", "a.prg"});
  EXPECT_NE(shown.standard_output.find(" --command-blocks=DEFINE:+DIALOG\n"), std::string::npos)
      << shown.standard_output;
  // Stated, the block is one with no line of the file showing it.
  std::string unshown = out_of_place;
  unshown.replace(unshown.find("      @ 1, 1"), 6, "");
  EXPECT_EQ(format_in(dir, unshown, {"--command-blocks=define:+dialog"}), kept);
  EXPECT_NE(format_in(dir, unshown, {"--command-blocks=DEFINE:DIALOG"}), kept);
}

// Stated command blocks are opened as the file is read for the rest of its
// style, whether it is read as it is formatted (in place) or first (-s): a
// window's lines out of place, and banners at column 0 among them.
TEST(HouseStyle, StatedCommandBlocksAreReadWithInEveryWayOfRunning) {
  const char* source =
      "FUNCTION Main\n"
      "*---*\n"
      "\n"
      "\tDEFINE WINDOW w ;\n"
      "\t\tAT 0, 0\n"
      "\n"
      "*---*\n"
      "\tLine( 1 )\n"
      "*---*\n"
      "\tLine( 2 )\n"
      "\n"
      "\tEND WINDOW\n"
      "\tRETURN NIL\n";
  ScratchDir dir;
  std::string in_place = format_in(dir, source, {"--command-blocks=DEFINE:WINDOW"});
  EXPECT_EQ(format_in(dir, source, {"--command-blocks=DEFINE:WINDOW", "-s"}), in_place);
  EXPECT_NE(in_place, source);
}

}  // namespace
}  // namespace marqueth_test
