// Pieces of the standard output of whole runs, spelled out: the banner, the
// progress notice, the screen clearing, and the six count rows for the
// counts the tests meet most often. Every piece is DOS text, each line end a
// CR LF. Tests put them together with the rest of the expected text, also
// written out.
#pragma once

#include <string>

namespace marqueth_test {

inline const std::string BANNER =
    " Marqueth  Version 1.0 \r\n"
    " dBase Program Indentation  Copyright (c) 2026 the Marqueth developers \r\n";

inline const std::string WORKING_NOTICE = "\r\n\r\n\t\t Working .....\r\n\r\n\r\n";

// Normal attribute, erase the whole screen, cursor home.
inline const std::string CLEAR_SCREEN = "\x1b[0m\x1b[2J\x1b[H";

inline const std::string NO_BLOCK_ROWS =
    "\r\n\r\n   0 IF's\r\n"
    "   0 ENDFIF's\r\n"
    "   0 DO WHILE's\r\n"
    "   0 ENDDO's\r\n"
    "   0 DO CASE's\r\n"
    "   0 ENDCASE's\r\n";

inline const std::string ONE_IF_ROWS =
    "\r\n\r\n   1 IF's\r\n"
    "   1 ENDFIF's\r\n"
    "   0 DO WHILE's\r\n"
    "   0 ENDDO's\r\n"
    "   0 DO CASE's\r\n"
    "   0 ENDCASE's\r\n";

inline const std::string ONE_CASE_ROWS =
    "\r\n\r\n   0 IF's\r\n"
    "   0 ENDFIF's\r\n"
    "   0 DO WHILE's\r\n"
    "   0 ENDDO's\r\n"
    "   1 DO CASE's\r\n"
    "   1 ENDCASE's\r\n";

// What screen mode shows first for the file a.prg: its name at column 38.
inline const std::string A_PRG_HEADING = BANNER + CLEAR_SCREEN + "\x1b[1;39Ha.prg\r\n\r\n\r\n";

}  // namespace marqueth_test
