// Helpers for whole-binary tests: a scratch directory that removes itself,
// whole-file reads and writes, and a way to run the built marqueth binary
// in a chosen directory and collect its exit status and standard output.
#pragma once

#include <string>
#include <vector>

namespace marqueth_test {

// The system's temporary directory: TMPDIR, or /tmp.
std::string default_scratch_base();

// A fresh directory under `base`, removed with everything in it when the
// object goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& base = default_scratch_base());
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct RunResult {
  int exit_status = -1;   // the status, when the process exited
  int signal_number = 0;  // the signal, when one ended it
  std::string standard_output;
  std::string standard_error;
};

// Runs marqueth with `arguments` (the file name and switches) in
// `directory`; standard output and standard error are collected, standard
// input is /dev/null.
RunResult run_marqueth(const std::string& directory, const std::vector<std::string>& arguments);

// Runs any program the same way (argv[0] is looked up on PATH).
RunResult run_program(const std::string& directory, const std::vector<std::string>& argv);

// Runs marqueth with `standard_input` as its standard input.
RunResult run_marqueth_on_input(const std::string& directory,
                                const std::vector<std::string>& arguments,
                                const std::string& standard_input);

// A run of marqueth with more control over its surroundings.
struct RunSetup {
  std::string directory;               // the current directory of the run
  std::vector<std::string> arguments;  // the file name and switches
  int umask_value = -1;                // the run's umask, when 0 or more
  // When 0 or more: standard output is read up to this many bytes, then the
  // reading end of its pipe is closed while the run goes on writing.
  long output_bytes_to_read = -1;
  // Standard input: these bytes, from a file, when `feeds_input`; else /dev/null.
  bool feeds_input = false;
  std::string standard_input;
};
RunResult run_marqueth_with(const RunSetup& setup);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);

// The names in `directory`, sorted, each followed by a space; "." and
// ".." left out.
std::string listing(const std::string& directory);

// The result of `sh -c command`; 0 when it exited with status 0.
int shell(const std::string& command);

const char* marqueth_binary();

// A tmpfs of `size` (as mount's size= option takes it, e.g. "64k") mounted
// on the existing directory `directory`, unmounted when the object goes.
// mounted() is false where the machine does not allow it (not root, no
// mount command, a container without the capability).
class TmpfsMount {
 public:
  TmpfsMount(const std::string& directory, const std::string& size);
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string directory_;
  bool mounted_ = false;
};

// The exact mode bits (permissions only) of `path`, or -1.
int file_mode(const std::string& path);

// `content` repeated `count` times.
std::string repeat(const std::string& content, int count);

}  // namespace marqueth_test
