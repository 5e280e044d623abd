// Helpers for whole-binary tests: a scratch directory that removes itself,
// whole-file reads and writes, and a way to run the built marqueth binary
// in a chosen directory and collect its exit status and standard output.
#pragma once

#include <string>
#include <vector>

namespace marqueth_test {

// A fresh directory under the system's temporary directory (TMPDIR or
// /tmp), removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct RunResult {
  int exit_status = -1;     // the status, when the process exited
  int signal_number = 0;    // the signal, when one ended it
  std::string standard_output;
};

// Runs marqueth with `arguments` (the file name and switches) in
// `directory`; standard output is collected, standard input is /dev/null.
RunResult run_marqueth(const std::string& directory, const std::vector<std::string>& arguments);

// Runs any program the same way (argv[0] is looked up on PATH).
RunResult run_program(const std::string& directory, const std::vector<std::string>& argv);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);

// The result of `sh -c command`; 0 when it exited with status 0.
int shell(const std::string& command);

const char* marqueth_binary();

}  // namespace marqueth_test
