/*
 * Runs a program in a child process and collects its output and the way it ended, with helpers for
 * files, shell commands and mounts around such runs. The public run functions build an argument
 * list and end in run_child, which reads standard output through a pipe while standard error goes
 * to an unlinked temporary file, read once the child has ended; so neither stream can hold up the
 * other. Failures to set up a run throw std::runtime_error, but a child that cannot enter its
 * directory or start its program shows up as exit status 126 or 127.
 */
#include "binary_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace marqueth_test {

const char* marqueth_binary() { return MARQUETH_BINARY; }

std::string default_scratch_base() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the names built from it would lie in the root
  // directory.
  return base != nullptr && *base != 0 ? base : "/tmp";
}

ScratchDir::ScratchDir(const std::string& base) {
  std::string pattern = base + "/marqueth-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy that ends in a zero.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
  // Immutable files or mounts a test left behind must not keep the tree.
  shell("chattr -R -i '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'");
}

namespace {

// An unnamed file in the scratch base, holding `content`, offset 0.
int unnamed_file(const std::string& content) {
  std::string pattern = default_scratch_base() + "/marqueth-io-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  // The open descriptor keeps the file alive, and its space is freed with the last close, even if
  // the test crashes.
  unlink(name.data());
  if (!content.empty() &&
      write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
    throw std::runtime_error("cannot write the input file");
  }
  // The child shares this offset; without the rewind it would find end of file at once.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Takes over the descriptor and closes it. The rewind is needed because the child's writes moved
// the shared offset to the end.
std::string read_unnamed_file(int fd) {
  std::string content;
  char buffer[65536];
  lseek(fd, 0, SEEK_SET);
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0)
    content.append(buffer, static_cast<size_t>(got));
  close(fd);
  return content;
}

// Negative values mean no change: the umask is inherited and output is read to its end. The input
// string is borrowed and must outlive the run.
struct ChildSetup {
  int umask_value = -1;
  long output_bytes_to_read = -1;
  const std::string* standard_input = nullptr;  // /dev/null when none
};

RunResult run_child(const std::string& directory, const std::vector<std::string>& argv,
                    const ChildSetup& setup) {
  int input_fd = setup.standard_input != nullptr ? unnamed_file(*setup.standard_input)
                                                 : open("/dev/null", O_RDONLY);
  int error_fd = unnamed_file("");
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    // If the child kept a reading end, its writes would not fail after the parent closes its own.
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    dup2(input_fd, STDIN_FILENO);
    dup2(error_fd, STDERR_FILENO);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (setup.umask_value >= 0) umask(static_cast<mode_t>(setup.umask_value));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // While the parent holds a writing end, read would never report end of file.
  close(pipe_fds[1]);
  RunResult result;
  char buffer[65536];
  for (;;) {
    size_t wanted = sizeof buffer;
    if (setup.output_bytes_to_read >= 0) {
      // With a limit of 70000, a first read of 65536 bytes leaves 4464 to ask for; a limit of 0
      // stops before any read.
      long left = setup.output_bytes_to_read - static_cast<long>(result.standard_output.size());
      if (left <= 0) break;
      if (static_cast<size_t>(left) < wanted) wanted = static_cast<size_t>(left);
    }
    ssize_t got = read(pipe_fds[0], buffer, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.standard_output.append(buffer, static_cast<size_t>(got));
  }
  // Closed before the wait, so a child still writing beyond the limit gets a broken pipe instead
  // of blocking on a full one forever.
  close(pipe_fds[0]);
  close(input_fd);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.standard_error = read_unnamed_file(error_fd);
  // Only one of the two applies; the other field keeps its default, -1 or 0.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal_number = WTERMSIG(status);
  return result;
}

}  // namespace

RunResult run_program(const std::string& directory, const std::vector<std::string>& argv) {
  return run_child(directory, argv, ChildSetup{});
}

RunResult run_marqueth_with(const RunSetup& setup) {
  std::vector<std::string> argv{marqueth_binary()};
  argv.insert(argv.end(), setup.arguments.begin(), setup.arguments.end());
  ChildSetup child;
  child.umask_value = setup.umask_value;
  child.output_bytes_to_read = setup.output_bytes_to_read;
  // Empty input with feeds_input set still gives an empty file, not /dev/null.
  if (setup.feeds_input) child.standard_input = &setup.standard_input;
  return run_child(setup.directory, argv, child);
}

RunResult run_marqueth_on_input(const std::string& directory,
                                const std::vector<std::string>& arguments,
                                const std::string& standard_input) {
  RunSetup setup;
  setup.directory = directory;
  setup.arguments = arguments;
  setup.feeds_input = true;
  setup.standard_input = standard_input;
  return run_marqueth_with(setup);
}

RunResult run_marqueth(const std::string& directory, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{marqueth_binary()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_program(directory, argv);
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened reads as an empty string; file_exists tells the two apart.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool file_exists(const std::string& path) {
  struct stat status;
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(path.c_str(), &status) == 0;
}

std::string listing(const std::string& directory) {
  std::vector<std::string> names;
  // A directory that cannot be opened gives the same empty string as an empty one.
  if (DIR* stream = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(stream)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(stream);
  }
  // readdir promises no order, and tests compare the joined string.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += name + " ";
  return joined;
}

int shell(const std::string& command) {
  int status = std::system(command.c_str());
  // A shell ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TmpfsMount::TmpfsMount(const std::string& directory, const std::string& size)
    : directory_(directory) {
  // Without root the mount command is not even tried.
  mounted_ = geteuid() == 0 && shell("mount -t tmpfs -o size=" + size + " tmpfs '" + directory +
                                     "' 2>/dev/null") == 0;
}

TmpfsMount::~TmpfsMount() {
  if (!mounted_) return;
  // A lazy unmount as the fallback, so that a busy mount never outlives the test.
  shell("umount '" + directory_ + "' 2>/dev/null || umount -l '" + directory_ + "'");
}

int file_mode(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return -1;
  // The mask drops the file type and keeps set-id and sticky bits: 0100644 becomes 0644. Unlike
  // file_exists, stat follows links.
  return static_cast<int>(status.st_mode & 07777);
}

std::string repeat(const std::string& content, int count) {
  std::string result;
  // The count must not be negative, as the cast would make it a huge size.
  result.reserve(content.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) result += content;
  return result;
}

}  // namespace marqueth_test
