// RunSettings: how a run treats its files beyond the switches, from the
// long options, and what it formats them in. The defaults are the classic
// run's.
#pragma once

namespace marqueth {

struct TextRun;

// The line ends of the formatted text.
enum EolChoice : int {
  EOL_UNSET,  // no --eol: each file's settings decide (settings_for_file)
  EOL_CRLF,   // DOS text, the dBase dialect's
  EOL_LF,
  EOL_KEEP,     // each file as its first line ends
  EOL_DERIVED,  // each file as most of its lines end (derived_line_end.h)
};

struct RunSettings {
  bool quiet = false;  // no banner, notice or summary
  EolChoice eol = EOL_UNSET;
  // Where every text of the run is formatted (text_run.h): the driver's, for
  // the whole run.
  TextRun* text_run = nullptr;
};

}  // namespace marqueth
