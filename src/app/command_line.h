// The command line, read once before anything is touched. Long options
// (arguments that begin with "--") may stand anywhere and are taken out
// first; what remains is read as the classic form FILE [SWITCH ...]:
//
// - The first remaining argument is the first file name, used as typed. "-"
//   alone stands for standard input (the filter).
// - When the first file name begins with "-" or "+", arguments 2 to 6 are its
//   switch arguments, exactly as in a run on one file; no further file is
//   taken. (So a switch typed before the file name is still taken as the
//   file name.)
// - Otherwise every further argument that does not begin with "-" or "+" is
//   a further file, formatted in turn with the same switches; of the
//   arguments that do, the first five are the switch arguments and the rest
//   are ignored. With one file and its switches this is the classic form.
//
// Each switch argument is compared with the switch table; one that matches
// no row is ignored, as always. A long option that is unknown, lacks the
// value it needs or has a value it cannot take is an error: the result
// names it and the caller must touch nothing.
#pragma once

#include <cstddef>

#include "run/line_ranges.h"
#include "run/run_settings.h"
#include "format/run_options.h"

namespace marqueth {

// The file names, in the order given, read in place from argv: the first
// argument that is no long option, then, unless it looks like a switch,
// every further one that looks like neither. Nothing is allocated.
class FileList {
 public:
  class Iterator {
   public:
    Iterator(const FileList& list, int index) : list_(list), index_(index) {}
    const char* operator*() const { return list_.arguments_[index_]; }
    Iterator& operator++() {
      index_ = list_.next(index_);
      return *this;
    }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    const FileList& list_;
    int index_;
  };

  void start(const char* const* arguments, int argument_count, int first, bool one_file) {
    arguments_ = arguments;
    argument_count_ = argument_count;
    first_ = first;
    one_file_ = one_file;
  }
  bool empty() const { return first_ >= argument_count_; }
  const char* first() const { return arguments_[first_]; }
  bool several() const { return !empty() && next(first_) != argument_count_; }
  Iterator begin() const { return Iterator(*this, first_); }
  Iterator end() const { return Iterator(*this, argument_count_); }

 private:
  int next(int index) const;

  const char* const* arguments_ = nullptr;
  int argument_count_ = 0;
  int first_ = 0;
  bool one_file_ = true;
};

// The most long options that are noted as having no effect (run.cc).
constexpr int HARBOUR_ONLY_NOTED = 8;
// The most files formatted at once (--jobs).
constexpr int MOST_JOBS = 1024;

struct CommandLine {
  FileList files;           // "-" is standard input
  RunOptions options{};     // the switches
  bool check = false;       // --check: list files that would change
  bool diff = false;        // --diff: print the changes as a unified diff
  bool show_style = false;  // --show-style: print each file's house style
  // --show-style=editorconfig: as .editorconfig sections, not options.
  bool show_style_as_editorconfig = false;
  bool help = false;
  bool version = false;
  RunSettings settings;  // --quiet, --eol
  LineRanges lines;      // --lines, as given (none: every line)
  // Some long option was given: the run is not the classic one, and its
  // exit status tells more (run.cc).
  bool long_options_given = false;
  // Options of the harbour dialect alone, as typed, for a note where the
  // dialect is dBase's; the first HARBOUR_ONLY_NOTED of them.
  const char* harbour_only[HARBOUR_ONLY_NOTED] = {};
  int harbour_only_count = 0;
  // argv, for the notes on arguments that the run passes over.
  int argument_count = 0;
  const char* const* arguments = nullptr;
  int jobs = 0;  // --jobs: files formatted at once; 0 for one a processor
  // --assume-filename: the file that standard input stands for, whose
  // settings (.editorconfig) it is formatted with; never opened.
  const char* assumed_file_name = nullptr;
};

enum CommandLineError : int {
  COMMAND_LINE_OK,
  UNKNOWN_OPTION,  // no long option has this name
  BAD_VALUE,       // a value missing, refused, or given to an option without one
};

struct CommandLineResult {
  CommandLineError error;
  const char* argument;  // the offending argument, as typed; nullptr when all is well
};

// One row of the long-option table. `apply` sets what the option means and
// returns false when it cannot take `value`.
struct LongOption {
  const char* name;        // after the "--"
  const char* value_name;  // what follows "=" (for --help); nullptr: takes no value
  bool (*apply)(const char* value, CommandLine& command_line);
  const char* description;    // one line for --help
  bool harbour_only = false;  // has no effect in the dBase dialect
};

// The table, for --help.
const LongOption* long_options_begin();
const LongOption* long_options_end();

// Fills `command_line` from argv. On an error, `command_line` is unusable.
CommandLineResult read_command_line(int argument_count, const char* const* arguments,
                                    CommandLine& command_line);

}  // namespace marqueth
