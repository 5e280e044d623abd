// The POSIX side of the test support in memory_file_for_tests.h and
// scratch_directory_for_tests.h.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/memory_file_for_tests.h"
#include "platform/scratch_directory_for_tests.h"

namespace marqueth {

// The file has no name in any directory and vanishes with its last descriptor.
int open_scratch_file() { return memfd_create("marqueth-test", MFD_CLOEXEC); }

bool fill_scratch_file(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so each round goes on from what is done.
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

void seek_scratch_file(int fd, int64_t offset) { lseek(fd, static_cast<off_t>(offset), SEEK_SET); }

std::string scratch_file_contents(int fd) {
  std::string all;
  char chunk[4096];
  for (;;) {
    // pread leaves the descriptor's own offset alone, so looking at the contents does not disturb
    // the code under test.
    ssize_t got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(all.size()));
    if (got <= 0) break;
    all.append(chunk, static_cast<size_t>(got));
  }
  return all;
}

void close_scratch_file(int fd) { close(fd); }

int make_pipe(int fds[2]) { return pipe(fds); }

bool enter_new_scratch_directory(std::string& previous, std::string& made) {
  char here[PATH_MAX];
  if (getcwd(here, sizeof here) == nullptr) return false;
  previous = here;
  const char* temp = std::getenv("TMPDIR");
  std::string pattern = std::string(temp != nullptr ? temp : "/tmp") + "/marqueth-unit-XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable string.
  if (mkdtemp(&pattern[0]) == nullptr) return false;
  made = pattern;
  return chdir(made.c_str()) == 0;
}

// Goes back first, and removes nothing if that fails. Entries are unlinked one level deep, as
// rmdir takes only an empty directory.
void leave_scratch_directory(const std::string& previous, const std::string& made) {
  if (chdir(previous.c_str()) != 0) return;
  DIR* directory = opendir(made.c_str());
  if (directory != nullptr) {
    while (dirent* entry = readdir(directory)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((made + "/" + name).c_str());
    }
    closedir(directory);
  }
  rmdir(made.c_str());
}

int duplicate_descriptor(int fd) { return dup(fd); }

// dup2 closes whatever `onto` stood for before and returns `onto` on success.
bool put_descriptor_onto(int from, int onto) { return dup2(from, onto) == onto; }

}  // namespace marqueth
