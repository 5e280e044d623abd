// RunSettings: how a run treats its files beyond the switches, from the
// long options. The defaults are the classic run's.
#pragma once

namespace marqueth {

// The line ends of the formatted text.
enum EolChoice : int {
  EOL_CRLF,  // DOS text, the default
  EOL_LF,
  EOL_KEEP,  // each file as its first line ends
};

struct RunSettings {
  bool quiet = false;  // no banner, notice or summary
  EolChoice eol = EOL_CRLF;
};

}  // namespace marqueth
