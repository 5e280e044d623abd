#include "app/temp_alias.h"

#include <sys/stat.h>

#include <cstring>

#include "app/temp_file.h"

namespace marqueth {

bool same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

namespace {

bool is_file_named(const char* name, const char* source_name) {
  struct stat temp_status;
  struct stat source_status;
  if (lstat(name, &temp_status) != 0 || stat(source_name, &source_status) != 0) return false;
  return same_file(temp_status, source_status);
}

}  // namespace

// In a job of its own, the source is neither its temporary file nor the
// classic one, which another job makes anew.
bool is_temp_file(const char* source_name) {
  return is_file_named(TEMP_FILE_NAME, source_name) ||
         (std::strcmp(temp_file_name(), TEMP_FILE_NAME) != 0 &&
          is_file_named(temp_file_name(), source_name));
}

bool is_file_open_on(const char* source_name, int fd) {
  struct stat open_status;
  struct stat source_status;
  return fd >= 0 && fstat(fd, &open_status) == 0 && stat(source_name, &source_status) == 0 &&
         same_file(open_status, source_status);
}

}  // namespace marqueth
