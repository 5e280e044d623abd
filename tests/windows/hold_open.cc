// hold_open FILE: a Windows program that keeps FILE open for reading, shared
// for reading only, as an editor or a virus scanner might, until a file
// named FILE.release appears (or 60 seconds pass). It writes "held" on
// standard output once the file is open. Exits 0, or 1 where FILE cannot be
// opened.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HANDLE handle = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  std::wstring release = std::wstring(argv[1]) + L".release";
  for (int waited = 0; waited < 60000; waited += 20) {
    if (GetFileAttributesW(release.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(20);
  }
  CloseHandle(handle);
  return 0;
}
