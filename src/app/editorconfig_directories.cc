#include "app/editorconfig_directories.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace marqueth {

namespace {

// The last directories found to hold no .editorconfig, neither themselves
// nor any directory above them; the oldest gives way to the newest.
constexpr int KEPT_DIRECTORIES = 8;

struct BareDirectories {
  char* paths[KEPT_DIRECTORIES];
  int next;
};

BareDirectories bare_directories;

bool is_kept(const char* directory) {
  for (char* path : bare_directories.paths) {
    if (path != nullptr && std::strcmp(path, directory) == 0) return true;
  }
  return false;
}

void keep(const char* directory) {
  char*& slot = bare_directories.paths[bare_directories.next];
  bare_directories.next = (bare_directories.next + 1) % KEPT_DIRECTORIES;
  std::free(slot);
  slot = strdup(directory);
}

// Whether `directory` holds a file .editorconfig that opens, as
// libeditorconfig opens it; anything that opens counts, so that the
// caller asks libeditorconfig about it.
bool holds_editorconfig(const char* directory) {
  char name[PATH_MAX + 16];
  int length = std::snprintf(name, sizeof name, "%s/.editorconfig",
                             std::strcmp(directory, "/") == 0 ? "" : directory);
  if (length < 0 || static_cast<size_t>(length) >= sizeof name) return true;
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

bool no_editorconfig_above(const char* full_path) {
  const char* last_slash = std::strrchr(full_path, '/');
  if (full_path[0] != '/' || last_slash == nullptr) return false;
  char directory[PATH_MAX];
  size_t length = last_slash == full_path ? 1 : static_cast<size_t>(last_slash - full_path);
  if (length >= sizeof directory) return false;
  std::memcpy(directory, full_path, length);
  directory[length] = 0;
  if (is_kept(directory)) return true;
  char above[PATH_MAX];
  std::memcpy(above, directory, length + 1);
  for (;;) {
    if (holds_editorconfig(above)) return false;
    if (std::strcmp(above, "/") == 0) break;
    char* slash = std::strrchr(above, '/');
    if (slash == above) {
      above[1] = 0;
    } else {
      *slash = 0;
    }
    if (is_kept(above)) break;
  }
  keep(directory);
  return true;
}

}  // namespace marqueth
