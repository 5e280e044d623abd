// The standard output a whole run is expected to give, built from its
// pieces: the banner, the progress notice or the screen heading, and the
// summary rows. Every piece is DOS text, each line end a CR LF. The tests
// that pin these texts down byte for byte spell them out themselves; the
// others build them here.
#pragma once

#include <cstdint>
#include <string>

namespace marqueth_test {

inline const std::string BANNER =
    " Marqueth  Version 1.0 \r\n"
    " dBase Program Indentation  Copyright (c) 2026 the Marqueth developers \r\n";

inline const std::string WORKING_NOTICE = "\r\n\r\n\t\t Working .....\r\n\r\n\r\n";

// Normal attribute, erase the whole screen, cursor home.
inline const std::string CLEAR_SCREEN = "\x1b[0m\x1b[2J\x1b[H";

// A number right-aligned in 4 columns, wider when it needs more digits.
inline std::string padded(int64_t number) {
  std::string digits = std::to_string(number);
  return digits.size() >= 4 ? digits : std::string(4 - digits.size(), ' ') + digits;
}

struct BlockCounts {
  int64_t if_count = 0;
  int64_t endif_count = 0;
  int64_t do_while_count = 0;
  int64_t enddo_count = 0;
  int64_t do_case_count = 0;
  int64_t endcase_count = 0;
};

// The six count rows with the error line of each pair that differs.
inline std::string count_rows(const BlockCounts& counts) {
  std::string rows = "\r\n\r\n";
  rows += padded(counts.if_count) + " IF's\r\n" + padded(counts.endif_count) + " ENDFIF's\r\n";
  if (counts.if_count != counts.endif_count) rows += "Errors found in IF constructs !\r\n";
  rows += padded(counts.do_while_count) + " DO WHILE's\r\n" + padded(counts.enddo_count) +
          " ENDDO's\r\n";
  if (counts.do_while_count != counts.enddo_count) {
    rows += "Errors found in DO WHILE constructs !\r\n";
  }
  rows += padded(counts.do_case_count) + " DO CASE's\r\n" + padded(counts.endcase_count) +
          " ENDCASE's\r\n";
  if (counts.do_case_count != counts.endcase_count) {
    rows += "Errors found in DO CASE constructs !\r\n";
  }
  return rows;
}

// The whole standard output of a run outside screen mode; `per_line` is
// what the lines show (numbers under -l), `line_count` the lines written.
inline std::string normal_run_output(const std::string& per_line, int64_t line_count,
                                     const std::string& name, const BlockCounts& counts) {
  return BANNER + WORKING_NOTICE + per_line + "\r\n\r\n" + padded(line_count) + " lines in " +
         name + " " + count_rows(counts);
}

// Banner, clear, cursor on row 0 at `column` (0-based), the name, three
// line ends.
inline std::string screen_heading(const std::string& name, int column) {
  return BANNER + CLEAR_SCREEN + "\x1b[1;" + std::to_string(column + 1) + "H" + name +
         "\r\n\r\n\r\n";
}

inline int heading_column(const std::string& name) {
  int column = 40 - static_cast<int>(name.size() / 2);
  return column < 0 ? 0 : column;
}

// The whole standard output of a run in screen mode: no line-count row.
inline std::string screen_run_output(const std::string& shown, const std::string& name,
                                     const BlockCounts& counts) {
  return screen_heading(name, heading_column(name)) + shown + count_rows(counts);
}

}  // namespace marqueth_test
