/*
 * Feeds small Harbour programs through the formatter and compares the result byte for byte with
 * the text expected. The tables pair an input with its expected text and run under one set of
 * options; the loops with tables of their own change options from row to row, or format the
 * expected text a second time to show that the result is stable. The last test leaves the
 * formatter aside and drives the three line functions directly on a state that it carries from
 * line to line, in the order start, scan, end.
 */
#include "format/harbour/harbour_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "format/format_for_tests.h"
#include "format/leading_blanks.h"

namespace marqueth {
namespace {

// With no arguments neither a step nor a place for routine bodies is stated; the expected texts
// then show three columns a level and bodies one step in. Any flat_routines other than 0 asks for
// bodies at the routine's column.
RunOptions harbour(int64_t step = 0, int flat_routines = 0) {
  // The braces matter: a test sets only the options it is about, so the others must start from
  // their initial values and not from whatever the stack holds.
  RunOptions options{};
  options.dialect = DIALECT_HARBOUR;
  options.style.step = step;
  options.style.routine_bodies = flat_routines != 0 ? BODIES_FLAT : BODIES_UNSET;
  return options;
}

// The inputs stand almost wholly at column 0, so the columns expected come from the blocks and not
// from the text's own indentation. In the "nesting" row FOR stands at 3, IF at 6, and DO CASE and
// its CASE both at 9, since a branch shares its opener's column; WHILE follows at 12 and EXIT at
// 15. In the END IF row the IF is closed already, so END IF closes the DO WHILE and stands at 0;
// further down END DO closes an IF at 3, and END CASE the FOR around it at 0.
const FormatRow CONSTRUCT_ROWS[] = {
    {"IF, ELSEIF, ELSE, ENDIF", "IF a\nx()\nELSEIF b\ny()\nELSE\nz()\nENDIF\nw()\n",
     "IF a\n   x()\nELSEIF b\n   y()\nELSE\n   z()\nENDIF\nw()\n"},
    {"END closes an IF", "if a\nx()\nend\n", "if a\n   x()\nend\n"},
    {"DO WHILE and WHILE, ENDDO, ENDWHILE, END, with LOOP and EXIT",
     "DO WHILE a\nLOOP\nENDDO\nWHILE b\nEXIT\nENDWHILE\nwhile c\nend\n",
     "DO WHILE a\n   LOOP\nENDDO\nWHILE b\n   EXIT\nENDWHILE\nwhile c\nend\n"},
    {"FOR, FOR EACH, NEXT, ENDFOR", "FOR i := 1 TO 3\nFOR EACH x IN a\n? x\nNEXT\nENDFOR\n",
     "FOR i := 1 TO 3\n   FOR EACH x IN a\n      ? x\n   NEXT\nENDFOR\n"},
    {"DO CASE: branches at the opener", "DO CASE\nCASE a\nx()\nOTHERWISE\ny()\nENDCASE\n",
     "DO CASE\nCASE a\n   x()\nOTHERWISE\n   y()\nENDCASE\n"},
    {"SWITCH with CASE, OTHERWISE, EXIT, ENDSWITCH and END",
     "SWITCH n\nCASE 1\nx()\nEXIT\nOTHERWISE\ny()\nENDSWITCH\nswitch m\ncase 2\nend\n",
     "SWITCH n\nCASE 1\n   x()\n   EXIT\nOTHERWISE\n   y()\nENDSWITCH\nswitch m\ncase 2\nend\n"},
    {"BEGIN SEQUENCE, RECOVER USING, ALWAYS, END SEQUENCE",
     "BEGIN SEQUENCE\nx()\nRECOVER USING e\ny()\nALWAYS\nz()\nEND SEQUENCE\n",
     "BEGIN SEQUENCE\n   x()\nRECOVER USING e\n   y()\nALWAYS\n   z()\nEND SEQUENCE\n"},
    {"BEGIN alone opens a sequence", "begin\nx()\nrecover e\ny()\nend\n",
     "begin\n   x()\nrecover e\n   y()\nend\n"},
    {"TRY and BEGIN SEQUENCE are one block to their middles and closers",
     "TRY\nx()\nRECOVER\ny()\nEND SEQUENCE\nBEGIN SEQUENCE\nCATCH e\nENDTRY\nz()\n",
     "TRY\n   x()\nRECOVER\n   y()\nEND SEQUENCE\nBEGIN SEQUENCE\nCATCH e\nENDTRY\nz()\n"},
    {"TRY and a ';' and a statement is TRY alone", "TRY\nTRY ; x() ; CATCH ; END\ny()\nEND\n",
     "TRY\n   TRY ; x() ; CATCH ; END\n   y()\nEND\n"},
    {"TRY, CATCH, FINALLY, END", "TRY\nx()\nCATCH e\ny()\nFINALLY\nz()\nEND\n",
     "TRY\n   x()\nCATCH e\n   y()\nFINALLY\n   z()\nEND\n"},
    {"WITH OBJECT, END", "WITH OBJECT o\n:x := 1\nEND\n", "WITH OBJECT o\n   :x := 1\nEND\n"},
    {"CLASS with METHOD, DATA and VAR lines, then its methods",
     "CREATE CLASS Foo INHERIT Bar\nEXPORTED:\nVAR a INIT 0\nDATA b\nMETHOD New()\n"
     "ENDCLASS\nMETHOD New() CLASS Foo\n::a := 1\nRETURN Self\n",
     "CREATE CLASS Foo INHERIT Bar\n   EXPORTED:\n   VAR a INIT 0\n   DATA b\n   METHOD New()\n"
     "ENDCLASS\nMETHOD New() CLASS Foo\n   ::a := 1\n   RETURN Self\n"},
    {"routines end every open block",
     "FUNCTION f()\nIF a\nDO WHILE b\nSTATIC PROCEDURE g()\nx()\nINIT PROCEDURE h\n"
     "EXIT PROCEDURE k\nPROCEDURE m\nEXIT\n",
     "FUNCTION f()\n   IF a\n      DO WHILE b\nSTATIC PROCEDURE g()\n   x()\nINIT PROCEDURE h\n"
     "EXIT PROCEDURE k\nPROCEDURE m\n   EXIT\n"},
    {"xHarbour's RUNTIME NAMESPACE holds its routines; CCC's NAMESPACE alone opens nothing",
     "RUNTIME NAMESPACE a\nEXTERNAL NAMESPACE MEMBER f\nPROCEDURE p()\nWITH NAMESPACE g\nx()\nEND\n"
     "RETURN\n// c\nEND NAMESPACE\nnamespace b.c\nfunction f()\n",
     "RUNTIME NAMESPACE a\n   EXTERNAL NAMESPACE MEMBER f\n   PROCEDURE p()\n      WITH NAMESPACE "
     "g\n         x()\n      END\n      RETURN\n   // c\nEND NAMESPACE\nnamespace b.c\nfunction "
     "f()\n"},
    {"a routine named on its next line", "IF a\nfunction;\n   main(x)\nx()\n",
     "IF a\nfunction;\n   main(x)\n   x()\n"},
    {"nesting",
     "PROCEDURE Main()\nFOR i := 1 TO 2\nIF i > 1\nDO CASE\nCASE i == 2\n"
     "WHILE .T.\nEXIT\nENDDO\nENDCASE\nENDIF\nNEXT\nRETURN\n",
     "PROCEDURE Main()\n   FOR i := 1 TO 2\n      IF i > 1\n         DO CASE\n         CASE i == "
     "2\n"
     "            WHILE .T.\n               EXIT\n            ENDDO\n         ENDCASE\n"
     "      ENDIF\n   NEXT\n   RETURN\n"},
    {"Clipper's abbreviations",
     "FUNC f\nIF a\nELSE\nENDI\nDO WHIL b\nENDD\nDO CASE\nCASE c\n"
     "OTHE\nENDC\nRETU nil\n",
     "FUNC f\n   IF a\n   ELSE\n   ENDI\n   DO WHIL b\n   ENDD\n   DO CASE\n   CASE c\n"
     "   OTHE\n   ENDC\n   RETU nil\n"},
    {"a closer finds its opener through blocks left open", "IF a\nDO WHILE b\nENDIF\nx()\n",
     "IF a\n   DO WHILE b\nENDIF\nx()\n"},
    {"END with a word of no block is a statement", "IF a\nDEFINE WINDOW w\nEND WINDOW\nENDIF\n",
     "IF a\n   DEFINE WINDOW w\n   END WINDOW\nENDIF\n"},
    // The compiler reads END and any word as END.
    {"END and the innermost block's name mistyped closes it",
     "WITH OBJECT o\n:a := 1\nEND WIDTH\nWITH OBJECT p\nEND WITN\nwith object q\nend whit\n"
     "IF a\nIF b\nx()\nend fi\nEND ID\nBEGIN SEQUENCE\nEND SQUENCE\nTRY\nEND SEQUENSE\n"
     "FOR i := 1 TO 3\nEND FRO // why\ny()\n",
     "WITH OBJECT o\n   :a := 1\nEND WIDTH\nWITH OBJECT p\nEND WITN\nwith object q\nend whit\n"
     "IF a\n   IF b\n      x()\n   end fi\nEND ID\nBEGIN SEQUENCE\nEND SQUENCE\nTRY\n"
     "END SEQUENSE\nFOR i := 1 TO 3\nEND FRO // why\ny()\n"},
    {"END IF is END, which closes the innermost block, an IF or not",
     "DO WHILE a\nIF b\nENDIF\nx()\nEND IF\nFOR i := 1 TO 2\nIF c\nEND DO\nEND CASE\n"
     "IF d\nWHILE e\nEND IF\nENDIF\ny()\n",
     "DO WHILE a\n   IF b\n   ENDIF\n   x()\nEND IF\nFOR i := 1 TO 2\n   IF c\n   END DO\n"
     "END CASE\nIF d\n   WHILE e\n   END IF\nENDIF\ny()\n"},
    {"END and a word that is no slip of the innermost block's name is a command",
     "DO WHILE a\nSTART DOC\nEND DOC\nENDDO\nFOR i := 1 TO 3\nEND WIDTH\nNEXT\n"
     "IF a\nEND IFF\nENDIF\nWITH OBJECT o\nEND WINDOW\nENDWIDTH\nEND\n",
     "DO WHILE a\n   START DOC\n   END DOC\nENDDO\nFOR i := 1 TO 3\n   END WIDTH\nNEXT\n"
     "IF a\n   END IFF\nENDIF\nWITH OBJECT o\n   END WINDOW\n   ENDWIDTH\nEND\n"},
    {"keywords used as names", "FUNCTION f()\nnext := 1\nend:x()\ncase[1] := 2\nif(a, b, c)\n",
     "FUNCTION f()\n   next := 1\n   end:x()\n   case[1] := 2\n   if(a, b, c)\n"},
    {"IF with three arguments in parentheses is the inline IF, a call",
     "FUNCTION f()\nIF( a, x := 1, )\nif (Len( b ) > 0, y(), z( 1, 2 ))\nIF (a, b)\nw()\nENDIF\n",
     "FUNCTION f()\n   IF( a, x := 1, )\n   if (Len( b ) > 0, y(), z( 1, 2 ))\n   IF (a, b)\n"
     "      w()\n   ENDIF\n"},
    {"a prefix ++ or -- after IF, ELSEIF, WHILE and CASE is part of their expression",
     "IF ++n == 1\nx()\nELSEIF -- m < 1\nDO WHILE --j > 0\nENDDO\nENDIF\nn++\n",
     "IF ++n == 1\n   x()\nELSEIF -- m < 1\n   DO WHILE --j > 0\n   ENDDO\nENDIF\nn++\n"},
    {"the file's own rules: a statement written with one is read as its result",
     "#xcommand IF <c> THEN <s> => ;\n   IF <c> ; <s> ; END\n#xcommand ENDWITH => Self := NIL\n"
     "#define IFNIL( x ) IF( (x) == NIL )\nFUNCTION f( a )\nIF a == 1 THEN a := 2\nIFNIL( a )\n"
     "a := 0\nENDIF\nENDWITH\nifnil( a )\nRETURN a\n",
     "#xcommand IF <c> THEN <s> => ;\n   IF <c> ; <s> ; END\n#xcommand ENDWITH => Self := NIL\n"
     "#define IFNIL( x ) IF( (x) == NIL )\nFUNCTION f( a )\n   IF a == 1 THEN a := 2\n"
     "   IFNIL( a )\n      a := 0\n   ENDIF\n   ENDWITH\n   ifnil( a )\n   RETURN a\n"},
    {"statements after ';' on the line move the blocks, not the line",
     "FOR i := 1 TO 3 ; ? i ; NEXT\nIF a ; x() ; ENDIF\nDO WHILE b ; y()\nENDDO\n",
     "FOR i := 1 TO 3 ; ? i ; NEXT\nIF a ; x() ; ENDIF\nDO WHILE b ; y()\nENDDO\n"},
    {"a code block's statements on the lines after {|params|",
     "FUNCTION f()\nAEval( a, {| x |\nIF x\ny()\nENDIF\nRETURN NIL\n} )\nz()\n",
     "FUNCTION f()\n   AEval( a, {| x |\n      IF x\n         y()\n      ENDIF\n      RETURN NIL\n"
     "      } )\n   z()\n"},
    {"a code block's head on a continued line: its statements one step in from there",
     "FUNCTION f()\nLOCAL b := ;\n   {| x |\nIF x\ny()\nENDIF\nRETURN NIL\n}\nz()\n",
     "FUNCTION f()\n   LOCAL b := ;\n      {| x |\n         IF x\n            y()\n         ENDIF\n"
     "         RETURN NIL\n         }\n   z()\n"},
    {"IF condition THEN statement on one line opens no block",
     "FUNCTION f()\nIF a <> NIL THEN b += 1\nif f( x ) then ? x\nIF b THEN ::c := b\nx()\n"
     "RETURN nil\n",
     "FUNCTION f()\n   IF a <> NIL THEN b += 1\n   if f( x ) then ? x\n   IF b THEN ::c := b\n"
     "   x()\n   RETURN nil\n"},
    {"THEN in a string, in brackets, after an operator or ending the line: a block",
     "IF a == \"x THEN y\"\nz()\nENDIF\nIF f( a THEN b )\nz()\nENDIF\n"
     "IF a == then .AND. b\nz()\nENDIF\nIF a THEN // c\nz()\nENDIF\n",
     "IF a == \"x THEN y\"\n   z()\nENDIF\nIF f( a THEN b )\n   z()\nENDIF\n"
     "IF a == then .AND. b\n   z()\nENDIF\nIF a THEN // c\n   z()\nENDIF\n"},
    {"an opener in each #else branch counts once",
     "FUNCTION f()\n#ifdef A\nIF a\n#else\nIF b\n#endif\nx()\nENDIF\nRETURN nil\n",
     "FUNCTION f()\n#ifdef A\n   IF a\n#else\n   IF b\n#endif\n      x()\n   ENDIF\n   RETURN "
     "nil\n"},
};

// Some rows rest on a block not being opened. IF( a, x := 1, ) has three arguments, the last one
// empty, and is a call, while IF (a, b) has two and opens a block, so w() stands at 6. In the
// #else row two IF lines share one ENDIF: x() stands at 6, a step for the routine and one for a
// single IF, where counting both branches would give 9 and leave a block open.
TEST(HarbourRules, EachConstructIndentsItsBody) { expect_rows(CONSTRUCT_ROWS, harbour()); }

// Two behaviours are told apart here: lines that move with their statement and lines that do not
// move. In the first row the statement goes from column 8 to 3, a shift of -5, so its
// continuations go from 13 to 8 and from 7 to 2. In the TEXT row the opener goes from 0 to 3, yet
// the lines inside keep their blanks, tab and empty line, because moving them would change what
// the program prints.
const FormatRow KEPT_OFFSET_ROWS[] = {
    {"continued lines keep their offset from the statement's first line",
     "FUNCTION f()\n        x := a + ;\n             b + ;\n       c\ny()\n",
     "FUNCTION f()\n   x := a + ;\n        b + ;\n  c\n   y()\n"},
    {"a comment after the ';' still continues the statement",
     "IF a .OR. ; // why\n      b\nx()\nENDIF\n", "IF a .OR. ; // why\n      b\n   x()\nENDIF\n"},
    {"a ';' in a string or comment continues nothing", "IF a\nx := \"a;\"\ny := 1 // z;\nENDIF\n",
     "IF a\n   x := \"a;\"\n   y := 1 // z;\nENDIF\n"},
    {"block comment lines keep their offsets", "IF a\n/* one\n     two\n */\nx()\nENDIF\n",
     "IF a\n   /* one\n        two\n    */\n   x()\nENDIF\n"},
    {"TEXT blocks keep their lines exactly as they are",
     "IF a\nTEXT\n  if b\n\tx\n\nENDTEXT\n      TEXT INTO c\n keep\n      ENDTEXT\nENDIF\n",
     "IF a\n   TEXT\n  if b\n\tx\n\n   ENDTEXT\n   TEXT INTO c\n keep\n   ENDTEXT\nENDIF\n"},
    {"and so do those of the other text streams up to ENDTEXT",
     "IF a\nTEMPLATE USING o\n<p>\nif x\nENDTEXT\n#xtranslate HTML => #pragma __text|QOut(%s)\n"
     "HTML\n  function f()\nENDTEXT\n    #pragma __cstream|c:=%s\n  y\n#pragma __endtext\nENDIF\n",
     "IF a\n   TEMPLATE USING o\n<p>\nif x\n   ENDTEXT\n#xtranslate HTML => #pragma "
     "__text|QOut(%s)\n   HTML\n  function f()\n   ENDTEXT\n#pragma __cstream|c:=%s\n  y\n"
     "#pragma __endtext\nENDIF\n"},
    {"CCC's <<NAME>> strings keep their lines and blanks",
     "IF a\nx := <<T>>one\n  if b\n\nfunction f\n<<T>> + ;\ny\nENDIF\n",
     "IF a\n   x := <<T>>one\n  if b\n\nfunction f\n<<T>> + ;\n   y\nENDIF\n"},
    {"so do the lines of #pragma __text ... __endtext",
     "IF a\n#pragma __text|QOut(%s)\n  x\n#pragma __endtext\nx()\nENDIF\n",
     "IF a\n#pragma __text|QOut(%s)\n  x\n#pragma __endtext\n   x()\nENDIF\n"},
    {"the C code of HB_INLINE keeps its offsets up to its closing brace",
     "FUNCTION f()\nHB_INLINE( x ) ;\n{ // {\n  if( a ) { b( \"}\" ); }\n  for( ;; ) {}\n}\nIF "
     "x\nENDIF\n",
     "FUNCTION f()\n   HB_INLINE( x ) ;\n   { // {\n     if( a ) { b( \"}\" ); }\n     for( ;; ) "
     "{}\n   }\n"
     "   IF x\n   ENDIF\n"},
    {"dumped C keeps its lines",
     "#pragma BEGINDUMP\n  int f( void )\n{ return 0; }\n#pragma ENDDUMP\n",
     "#pragma BEGINDUMP\n  int f( void )\n{ return 0; }\n#pragma ENDDUMP\n"},
};

// The HB_INLINE row also guards the search for the closing brace. The code moves three columns
// with its statement, and the brace in the // comment and the one in the string must not be
// counted; otherwise the C code would seem to end too early or too late, and the IF after it would
// not be read as a statement at column 3.
TEST(HarbourRules, LinesThatBelongToAStatementKeepTheirOffsets) {
  expect_rows(KEPT_OFFSET_ROWS, harbour());
}

// A comment line's place depends on more than the open blocks. In the CASE row the comment "in it"
// comes in at column 0 and goes to 6 with the branch's body, but "next" comes in at 3, the very
// column its following CASE gets, and is left there. After the RETURN at a routine's top level,
// comments and statements such as REQUEST go to column 0 until the next routine starts.
const FormatRow COMMENT_ROWS[] = {
    {"comment lines stand with the code",
     "FUNCTION f()\n// a\n&& b\n* c\nNOTE d\nIF x\n// e\nENDIF\n",
     "FUNCTION f()\n   // a\n   && b\n   * c\n   NOTE d\n   IF x\n      // e\n   ENDIF\n"},
    {"a NOTE line is a comment, in any case: no /* in it opens one",
     "FUNCTION f()\nnote a /* b\nIF x\ny()\nENDIF\n",
     "FUNCTION f()\n   note a /* b\n   IF x\n      y()\n   ENDIF\n"},
    {"after a routine's last RETURN comments stand at column 0",
     "FUNCTION f()\nRETURN 1\n// next one\n/* more\n */\nFUNCTION g()\n",
     "FUNCTION f()\n   RETURN 1\n// next one\n/* more\n */\nFUNCTION g()\n"},
    {"a continued preprocessor line opens no block",
     "FUNCTION f()\n#xcommand ENSURE <c> => ;\n   IF ! <c> ; Break() ; END ; IF .T.\nx()\n",
     "FUNCTION f()\n#xcommand ENSURE <c> => ;\n   IF ! <c> ; Break() ; END ; IF .T.\n   x()\n"},
    {"preprocessor lines at column 0",
     "FUNCTION f()\nIF a\n#define B 1\n#include \"x.ch\"\nENDIF\n",
     "FUNCTION f()\n   IF a\n#define B 1\n#include \"x.ch\"\n   ENDIF\n"},
    {"blank lines are left empty", "IF a\n  \nENDIF\n", "IF a\n\nENDIF\n"},
    {"a comment one step out heads the next branch and stays",
     "FUNCTION f()\nDO CASE\n   // first\nCASE a\n// in it\nx()\n   // next\nCASE b\nENDCASE\n",
     "FUNCTION f()\n   DO CASE\n   // first\n   CASE a\n      // in it\n      x()\n   // next\n"
     "   CASE b\n   ENDCASE\n"},
    {"statements after a routine's closing RETURN belong to the file",
     "FUNCTION f()\nRETURN 1\nREQUEST DBFCDX\nANNOUNCE GT_SYS\nFUNCTION g()\nx()\n",
     "FUNCTION f()\n   RETURN 1\nREQUEST DBFCDX\nANNOUNCE GT_SYS\nFUNCTION g()\n   x()\n"},
};

TEST(HarbourRules, CommentsAndPreprocessorLinesStandWhereMaintainersPutThem) {
  expect_rows(COMMENT_ROWS, harbour());
}

// The two settings are tried separately, so a failure points to one of them.
TEST(HarbourRules, IndentStepAndFlatRoutines) {
  const FormatRow step_rows[] = {{"a step of 2", "FUNCTION f()\nIF a\nx()\nENDIF\n",
                                  "FUNCTION f()\n  IF a\n    x()\n  ENDIF\n"}};
  // The step applies to the routine's body as well as to blocks: IF stands at 2 and x() at 4.
  expect_rows(step_rows, harbour(2));
  // Flat bodies take away the routine's own step only. IF stands at column 0 under FUNCTION, and
  // x() is still one step of three columns inside the IF.
  const FormatRow flat_rows[] = {{"flat routines", "FUNCTION f()\nIF a\nx()\nENDIF\nRETURN nil\n",
                                  "FUNCTION f()\nIF a\n   x()\nENDIF\nRETURN nil\n"}};
  expect_rows(flat_rows, harbour(0, 1));
}

// One row for each setting of one house style field. The field is part of the row's data, so a new
// aspect needs a new row and no new code, as long as a single field states it.
struct StyleRow {
  const char* name;
  // A pointer to member, which can name only int fields of HouseStyle; a setting of another type,
  // or a row that has to set two fields, needs a table of its own.
  int HouseStyle::*field;
  // One of the constants belonging to that field. The compiler sees two plain ints and cannot tell
  // when a constant of another field is put here.
  int value;
  const char* input;
  // Serves twice, as the result for input and as an input of its own, so it must be text that the
  // same setting leaves unchanged.
  const char* expected;
};

// Each aspect of a house style, stated, on a text that shows another.
const StyleRow STYLE_ROWS[] = {
    {"RETURN at the routine's column", &HouseStyle::return_column, RETURN_AT_ROUTINE,
     "FUNCTION f()\n   x()\n   RETURN 1\n", "FUNCTION f()\n   x()\nRETURN 1\n"},
    {"CASE one step in", &HouseStyle::case_column, CASE_INDENTED,
     "FUNCTION f()\nDO CASE\nCASE a\nx()\nOTHERWISE\ny()\nENDCASE\nz()\n",
     "FUNCTION f()\n   DO CASE\n      CASE a\n         x()\n      OTHERWISE\n         y()\n"
     "   ENDCASE\n   z()\n"},
    {"SWITCH's CASE one step in", &HouseStyle::case_column, CASE_INDENTED,
     "SWITCH a\nCASE 1\nx()\nEXIT\nDEFAULT\ny()\nENDSWITCH\n",
     "SWITCH a\n   CASE 1\n      x()\n      EXIT\n   DEFAULT\n      y()\nENDSWITCH\n"},
    {"declarations at the routine's column", &HouseStyle::declaration_column,
     DECLARATIONS_AT_ROUTINE,
     "FUNCTION f()\nLOCAL a\nSTATIC b\nPRIVATE c\nPUBLIC d\nMEMVAR e\nFIELD g\nlocal := 1\n",
     "FUNCTION f()\nLOCAL a\nSTATIC b\nPRIVATE c\nPUBLIC d\nMEMVAR e\nFIELD g\n   local := 1\n"},
    {"a code block's closer at its first line's column", &HouseStyle::closer_column,
     CLOSER_AT_OPENER, "FUNCTION f()\nx := {|a|\nRETURN a\n} )\n",
     "FUNCTION f()\n   x := {|a|\n      RETURN a\n   } )\n"},
    {"comments at column 0 kept", &HouseStyle::comment_column, COMMENTS_KEEP_ZERO,
     "FUNCTION f()\n// off()\n  // on\nx()\n", "FUNCTION f()\n// off()\n   // on\n   x()\n"},
    {"preprocessor lines a step for each #if", &HouseStyle::directive_column, DIRECTIVES_NESTED,
     "#ifdef A\n#ifdef B\n#define C\n#else\n#define D\n#endif\n#endif\n",
     "#ifdef A\n   #ifdef B\n      #define C\n   #else\n      #define D\n   #endif\n#endif\n"},
    {"preprocessor lines with the code", &HouseStyle::directive_column, DIRECTIVES_AT_CODE,
     "FUNCTION f()\nIF a\n#ifdef B\nx()\n#endif\nENDIF\n",
     "FUNCTION f()\n   IF a\n      #ifdef B\n      x()\n      #endif\n   ENDIF\n"},
    {"preprocessor lines with the code: the file's after a closing RETURN",
     &HouseStyle::directive_column, DIRECTIVES_AT_CODE,
     "FUNCTION f()\nRETURN 1\n#pragma BEGINDUMP\n{\n   int x;\n}\n#pragma ENDDUMP\n",
     "FUNCTION f()\n   RETURN 1\n#pragma BEGINDUMP\n{\n   int x;\n}\n#pragma ENDDUMP\n"},
    {"section labels at the class's column", &HouseStyle::section_column, SECTIONS_AT_CLASS,
     "CREATE CLASS A\nEXPORTED:\nVAR b\nHIDDEN:\nMETHOD c()\nENDCLASS\n",
     "CREATE CLASS A\nEXPORTED:\n   VAR b\nHIDDEN:\n   METHOD c()\nENDCLASS\n"},
    {"ENDCLASS at the members' column, below the section labels", &HouseStyle::endclass_column,
     ENDCLASS_WITH_MEMBERS,
     "CREATE CLASS A\nEXPORTED:\nVAR b\nENDCLASS\nCLASS C\nDATA d\nEND CLASS\nFUNCTION f()\nx()\n",
     "CREATE CLASS A\n   EXPORTED:\n   VAR b\n   ENDCLASS\nCLASS C\n   DATA d\n   END CLASS\n"
     "FUNCTION f()\n   x()\n"},
};

// The stated field has to win over what the input shows. For example, the first row's RETURN comes
// in at column 3 and must go out at 0, because RETURN_AT_ROUTINE is stated.
TEST(HarbourRules, EachAspectOfAHouseStyleStated) {
  for (const StyleRow& row : STYLE_ROWS) {
    // Made anew for each row, so that a field set by one row does not stay in force for the next.
    RunOptions options = harbour();
    // Member access binds tighter than .*, so this reads as (options.style).*(row.field) and needs
    // no parentheses.
    options.style.*row.field = row.value;
    EXPECT_EQ(formatted_in_lf(row.input, options), row.expected) << row.name;
    // The second pass starts from text already in the stated style. It catches a rule that moves a
    // line again on each run, which a single pass would not show.
    EXPECT_EQ(formatted_in_lf(row.expected, options), row.expected) << row.name << " (again)";
  }
}

// ELSE and ELSEIF stand the offset stated right of their IF, nested IFs
// too, and the statements after them a step in from IF; the branches of
// other blocks (CATCH, RECOVER, OTHERWISE) stay at their opener's column.
// An offset of a step or more is none.
TEST(HarbourRules, ElseStandsOffItsIfByTheOffsetStated) {
  // Offset and step go together in a row because the offset counts only while it is smaller than
  // the step.
  struct Case {
    // Columns to the right of the IF, not steps.
    int64_t else_offset;
    // 0 leaves the step unstated, which gives three columns in these rows.
    int64_t step;
    const char* input;
    const char* expected;
  };
  // In the first case the inner IF stands at 3, so its ELSE stands at 4 and g() at 6: the offset
  // is added to the branch line alone and does not build up with depth. With a step of 4 and an
  // offset of 2, ELSE stands at 2 and its body at 4. An offset of 3 with the step of 3 counts as
  // none, so ELSE is back at 0. In the last case the input has its ELSE one column in, and
  // STATED_NO_OFFSET still brings it to 0.
  const Case cases[] = {
      {1, 0, "IF a\nb()\nELSEIF c\nIF d\ne()\nELSE\ng()\nENDIF\nELSE\nh()\nENDIF\n",
       "IF a\n   b()\n ELSEIF c\n   IF d\n      e()\n    ELSE\n      g()\n   ENDIF\n"
       " ELSE\n   h()\nENDIF\n"},
      {2, 4, "IF a\nb()\nELSE\nc()\nENDIF\n", "IF a\n    b()\n  ELSE\n    c()\nENDIF\n"},
      {1, 0,
       "TRY\na()\nCATCH\nb()\nEND\nBEGIN SEQUENCE\nc()\nRECOVER\nd()\nEND\n"
       "DO CASE\nCASE e\ng()\nOTHERWISE\nh()\nENDCASE\n",
       "TRY\n   a()\nCATCH\n   b()\nEND\nBEGIN SEQUENCE\n   c()\nRECOVER\n   d()\nEND\n"
       "DO CASE\nCASE e\n   g()\nOTHERWISE\n   h()\nENDCASE\n"},
      {3, 0, "IF a\nb()\nELSE\nc()\nENDIF\n", "IF a\n   b()\nELSE\n   c()\nENDIF\n"},
      {STATED_NO_OFFSET, 0, "IF a\nb()\n ELSE\nc()\nENDIF\n",
       "IF a\n   b()\nELSE\n   c()\nENDIF\n"},
  };
  for (const Case& c : cases) {
    // Both checks below run under this trace, so a failure names its input; the cases have no
    // names of their own.
    SCOPED_TRACE(c.input);
    RunOptions options = harbour();
    options.style.else_offset = c.else_offset;
    options.style.step = c.step;
    EXPECT_EQ(formatted_in_lf(c.input, options), c.expected);
    // Here the input's ELSE lines already stand off their IF. The offset must be counted from the
    // IF and not from where ELSE stands, or each run would push it further right.
    EXPECT_EQ(formatted_in_lf(c.expected, options), c.expected) << "(again)";
  }
}

// Lines deeper than 240 columns are written at 240, the ones just above it
// where they stand, and the closers come back down exactly: with a step of
// 3 (237, 240, then 240 for 243) and of 7, which does not divide 240 (238,
// then 240 for 245).
TEST(HarbourRules, IndentationStopsAtTwoHundredFortyColumns) {
  // A step and a depth are enough, as input and expected text are both built from them in the loop
  // below.
  struct Case {
    int64_t step;
    int depth;  // blocks opened, the innermost one past the cap
  };
  // With a step of 3 the 82 openers are at levels 0 to 81: level 80 lies at 240 exactly, level 81
  // would be 243, and x() at level 82 would be 246. With a step of 7 level 34 lies at 238, level
  // 35 would be 245, and x() at level 36 would be 252. A change to the cap or to a step needs new
  // depths, so that at least one block still lies beyond the cap.
  const Case cases[] = {{3, 82}, {7, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // The expected column is worked out from the level each time and cut only at the end, so the
    // cut does not carry over to other levels.
    auto column = [&c](int level) {
      // std::min takes two values of one type; the product is an int64_t and 240 an int, so the
      // type is named.
      return std::string(static_cast<size_t>(std::min<int64_t>(c.step * level, 240)), ' ');
    };
    std::string input;
    std::string expected;
    for (int level = 0; level < c.depth; ++level) {
      input += "IF a\n";
      expected += column(level) + "IF a\n";
    }
    input += "x()\n";
    expected += column(c.depth) + "x()\n";
    // The closers come in reverse order, each at its own opener's column. This shows that the cut
    // column is not what the rules count back from: with a step of 7 the innermost ENDIF stands at
    // 240 and the next one at 238, whereas 240 less 7 would give 233 and put each closer after it
    // in the wrong place.
    for (int level = c.depth - 1; level >= 0; --level) {
      input += "ENDIF\n";
      expected += column(level) + "ENDIF\n";
    }
    EXPECT_EQ(formatted_in_lf(input, harbour(c.step)), expected);
  }
  // The lines on each side of the cap, spelt out.
  std::string at_the_cap;
  // 81 openers put the last two at levels 79 and 80, which are columns 237 and 240, and x() at
  // level 81, cut from 243 to 240. The blocks are left open, since only these lines are looked
  // for.
  for (int level = 0; level < 81; ++level) at_the_cap += "IF a\n";
  std::string formatted = formatted_in_lf(at_the_cap + "x()\n", harbour(3));
  // The numbers are written out here, so a mistake in the column function above cannot hide in
  // both texts. The line feed in front makes the first run of blanks exactly 237 long; without it
  // a longer run would match too.
  EXPECT_NE(formatted.find("\n" + std::string(237, ' ') + "IF a\n" + std::string(240, ' ') +
                           "IF a\n" + std::string(240, ' ') + "x()\n"),
            std::string::npos);
}

// The formatter tells words from text before it changes a letter: strings in each kind of quote,
// comments, the lines of a TEXT block and the #define line come out as they went in.
TEST(HarbourRules, CaseConversionChangesKeywordsButNeverNamesStringsOrComments) {
  RunOptions upper = harbour();
  upper.to_upper = 1;
  // The brackets in y == [d] follow an operator and hold a string, while those in b[1] follow a
  // name and are an index. In the e"..." string the backslash keeps the inner quote from ending
  // it, so the text after it is still string.
  EXPECT_EQ(formatted_in_lf("if x = 'abc' .and. y == [d] // note\n"
                            "a := e\"q\\\"r\" + b[1] /* c */\n"
                            "text\nkeep me\nendtext\n#define low 1\n",
                            upper),
            "IF x = 'abc' .AND. y == [d] // note\n"
            "   a := e\"q\\\"r\" + b[1] /* c */\n"
            "   TEXT\nkeep me\n   ENDTEXT\n#define low 1\n");
  RunOptions lower = harbour();
  lower.to_lower = 1;
  // With both conversions asked for, lower case wins: LOCAL becomes local. The names X and K_ESC
  // and the string stay in capitals.
  lower.to_upper = 1;
  EXPECT_EQ(formatted_in_lf("LOCAL X := \"ABC\" * K_ESC\n", lower), "local X := \"ABC\" * K_ESC\n");
}

// Under -C and -c only the words the compiled program cannot see change:
// a #define name is case-sensitive, and the rest may be names or text that
// the preprocessor makes a string of.
TEST(HarbourRules, CaseConversionLeavesWhatTheProgramSees) {
  // Each input is written in mixed case and has one expected text for either direction, so a word
  // that must not change can be seen as such: it has the input's spelling in both.
  struct CaseRow {
    const char* name;
    const char* input;
    const char* upper;
    const char* lower;
  };
  // The same word may change in one place and not in another. Nil stays as it is as an argument of
  // Test( ), which might be a macro that makes a string of it, but changes in x := Nil. Next
  // changes as the closer of a FOR and stays in Next := Set->Local, where it is a name. In the
  // first row the file's own #define Exclusive keeps that word as written, even in Set exclusive
  // On, whose SET does change.
  const CaseRow rows[] = {
      {"a #define name in any case", "#define Exclusive .t.\nuse x Exclusive\nSet exclusive On\n",
       "#define Exclusive .t.\nUSE x Exclusive\nSET exclusive On\n",
       "#define Exclusive .t.\nuse x Exclusive\nset exclusive On\n"},
      {"the value of a SET command, compiled as a string", "Set Console Off\nSet Filter To Top\n",
       "SET CONSOLE Off\nSET FILTER TO Top\n", "set console Off\nset filter to Top\n"},
      {"the key of INDEX ON, stored as text", "Index On Field->Name To Top\n",
       "INDEX On Field->Name To Top\n", "index On Field->Name To Top\n"},
      {"a class's member names",
       "Class Foo\nMethod Init\nVar Default Init 0\nAccess Top\nEndClass\n",
       "CLASS Foo\n   METHOD Init\n   VAR Default Init 0\n   ACCESS Top\nENDCLASS\n",
       "class Foo\n   method Init\n   var Default Init 0\n   access Top\nendclass\n"},
      {"a GET variable, an alias, a stringified argument",
       "@ 1, 2 Get Stat Picture \"@!\"\nUse x Alias Set\nShow Top\n",
       "@ 1, 2 Get Stat Picture \"@!\"\nUSE x Alias Set\nShow Top\n",
       "@ 1, 2 Get Stat Picture \"@!\"\nuse x Alias Set\nShow Top\n"},
      {"keywords used as names", "Stat := Top + Nil\nNext := Set->Local\nDo Proc With Top\n",
       "Stat := Top + NIL\nNext := Set->Local\nDO Proc With Top\n",
       "Stat := Top + nil\nNext := Set->Local\ndo Proc With Top\n"},
      {"a call's arguments, and what follows a command of the program's own on its line",
       "Test( Nil, .t. )\nCheck {1}, Replace a With .t. ; Skip\nx := Nil .or. .t.\n",
       "Test( Nil, .t. )\nCheck {1}, Replace a With .t. ; Skip\nx := NIL .OR. .T.\n",
       "Test( Nil, .t. )\nCheck {1}, Replace a With .t. ; Skip\nx := nil .or. .t.\n"},
      {"keywords in their places",
       "For Each x In a Descend\nNext\nLocal n As Numeric := Nil\nDo While .T. .And. !Eof()\nEnd "
       "Do\n",
       "FOR EACH x IN a DESCEND\nNEXT\nLOCAL n AS Numeric := NIL\nDO WHILE .T. .AND. !Eof()\nEND "
       "DO\n",
       "for each x in a descend\nnext\nlocal n as Numeric := nil\ndo while .t. .and. !Eof()\nend "
       "do\n"},
  };
  RunOptions upper = harbour();
  upper.to_upper = 1;
  // A second set of options made from scratch, because adding to_lower to the first would leave
  // both conversions on.
  RunOptions lower = harbour();
  lower.to_lower = 1;
  for (const CaseRow& row : rows) {
    EXPECT_EQ(formatted_in_lf(row.input, upper), row.upper) << row.name;
    EXPECT_EQ(formatted_in_lf(row.input, lower), row.lower) << row.name;
  }
}

// A blank line may go only where it means nothing. In a TEXT block it is output, in dumped C it
// belongs to the C code, and after a ';' it ends the statement.
TEST(HarbourRules, BlankLinesAreDroppedExceptInTextDumpedCAndAfterAContinuedStatement) {
  RunOptions drop = harbour();
  drop.drop_blank_lines = 1;
  EXPECT_EQ(formatted_in_lf("IF a\n\n  \nTEXT\n\nENDTEXT\n\n#pragma BEGINDUMP\n\n"
                            "#pragma ENDDUMP\n/*\n\n*/\nENDIF\n",
                            drop),
            "IF a\n   TEXT\n\n   ENDTEXT\n#pragma BEGINDUMP\n\n#pragma ENDDUMP\n   /*\n   */\n"
            "ENDIF\n");
  // The blank line ends the continued statement: ? 1 and ? 2 stay two.
  EXPECT_EQ(formatted_in_lf("? 1 ;\n\n? 2\n#define A 1 ;\n  \nx()\n", drop),
            "? 1 ;\n\n? 2\n#define A 1 ;\n\nx()\n");
}

TEST(HarbourRules, BlockSpacingPutsBlankLinesAroundEveryBlock) {
  RunOptions spacing = harbour();
  spacing.add_block_spacing = 1;
  // The openers FOR and SWITCH and the branch CASE get a blank line before them, FOR even at the
  // very top of the file; the closers END and NEXT get one after them. Between END and NEXT there
  // is a single blank line, since a closer asks for none before it.
  EXPECT_EQ(formatted_in_lf("FOR i := 1 TO 2\nSWITCH i\nCASE 1\nx()\nEND\nNEXT\ny()\n", spacing),
            "\nFOR i := 1 TO 2\n\n   SWITCH i\n\n   CASE 1\n      x()\n   END\n\nNEXT\n\ny()\n");
}

// The numbers belong to the screen alone: the formatted text is compared without them.
TEST(HarbourRules, TheScreenShowsTheFormattedTextWithItsNumbers) {
  RunOptions echo = harbour();
  echo.echo_to_screen = 1;
  echo.number_lines = 1;
  echo.to_upper = 1;
  // Filled by the call below, so the screen's text can be checked only after it.
  std::string screen;
  EXPECT_EQ(formatted_in_lf("if a\nx := 'q'\nendif\n", echo, &screen),
            "IF a\n   x := 'q'\nENDIF\n");
  // A number is set to the right in four columns and followed by one blank, and then comes the
  // line with its own indentation, so x := starts three columns further in than IF. The echo shows
  // the text after the change of case.
  EXPECT_EQ(screen, "   1 IF a\n   2    x := 'q'\n   3 ENDIF\n");
}

// A line as the line loop takes it: its start, all of its text, its end.
HarbourLine follow_whole_line(HarbourState& state, const char* text, size_t length,
                              const HarbourSettings& settings) {
  // The start has to come first: it decides the line's place from the blocks open before it, and
  // it gives the text_start from which the scan goes on.
  HarbourLine line = start_harbour_line(state, text, length, settings);
  // The scan takes up the line behind its leading blanks. There is no copy to write to, so the
  // text is only followed, for the strings, comments, brackets and ';' that bear on later lines.
  scan_harbour_line(state, text + line.text_start, length - line.text_start, nullptr,
                    NO_CASE_CHANGE, settings.diagnostics);
  // Has to run before the next line's start, because it settles what that line continues. A ';'
  // counts as a continuation only once the whole line has been seen.
  end_harbour_line(state);
  // The decision made at the start; what the scan and the end changed is found in state.
  return line;
}

// These values cannot be seen in formatted text: the carry between lines, the spacing marks and
// the block counters.
TEST(HarbourRules, DecidesALineFromItsStartAndCarriesItsEndToTheNext) {
  // One state serves the three lines in order. The second line's place depends on the first line's
  // move, and the third on the block that the first one opened.
  HarbourState state{};
  HarbourSettings settings{};
  // The rules are called directly here, so the step is given as an actual number of columns and
  // not as the 0 that the other tests use.
  settings.indent_step = 3;
  settings.tab_width = DEFAULT_TAB_WIDTH;
  const char opener[] = "   IF a .AND. ;";
  // The size less one leaves out the terminating null; no line feed is passed either, as the line
  // functions expect.
  HarbourLine line = follow_whole_line(state, opener, sizeof opener - 1, settings);
  EXPECT_EQ(line.indent, 0);
  // The three leading blanks are left out of the text and replaced by indent, so the line moves
  // from column 3 to 0.
  EXPECT_EQ(line.text_start, 3u);
  EXPECT_TRUE(line.spacing_before);
  EXPECT_EQ(state.carry, CARRY_CONTINUATION);
  const char continued[] = "         b";
  line = follow_whole_line(state, continued, sizeof continued - 1, settings);
  // The continued line stood at 9 and moves with its statement by -3, which gives 6. It gets no
  // step for the open IF, as it is part of the IF line itself.
  EXPECT_EQ(line.indent, 6);
  // The line does not end in ';', so the statement is over and the next line is read as one of its
  // own.
  EXPECT_EQ(state.carry, CARRY_NONE);
  const char closer[] = "ENDIF";
  line = follow_whole_line(state, closer, sizeof closer - 1, settings);
  EXPECT_EQ(line.indent, 0);
  EXPECT_TRUE(line.spacing_after);
  // The IF was counted once although its statement ran over two lines, and ENDIF was matched to
  // it.
  EXPECT_EQ(state.counters.opened[BLOCK_IF], 1);
  EXPECT_EQ(state.counters.closed[BLOCK_IF], 1);
}

}  // namespace
}  // namespace marqueth
