#include "platform/read_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/posix/worker_thread.h"

namespace marqueth {

namespace {

void begin_read(ReadAhead& self, int fd, char* into, size_t length, uint64_t offset);
ptrdiff_t end_read(ReadAhead& self, int& error);
void read_job(WorkerThread& self);

struct ReaderThread : ReadAhead, WorkerThread {
  ReaderThread() : ReadAhead{begin_read, end_read, second} { job = read_job; }
  // The read in flight, while the worker is busy.
  int fd = -1;
  char* into = nullptr;
  size_t length = 0;
  uint64_t offset = 0;
  ssize_t got = 0;  // what the last read finished returned
  int error = 0;    // and its errno where that was -1
  char second[LINE_READER_BUFFER_SIZE + LOAD_SLACK];
};

void read_job(WorkerThread& self) {
  ReaderThread& reader = static_cast<ReaderThread&>(self);
  reader.got = pread(reader.fd, reader.into, reader.length, static_cast<off_t>(reader.offset));
  reader.error = reader.got < 0 ? errno : 0;
}

void begin_read(ReadAhead& self, int fd, char* into, size_t length, uint64_t offset) {
  ReaderThread& reader = static_cast<ReaderThread&>(self);
  reader.fd = fd;
  reader.into = into;
  reader.length = length;
  reader.offset = offset;
  run_job(reader);
}

ptrdiff_t end_read(ReadAhead& self, int& error) {
  ReaderThread& reader = static_cast<ReaderThread&>(self);
  wait_for_job(reader);
  error = reader.error;
  return reader.got;
}

ReaderThread the_reader;

}  // namespace

ReadAhead* reader_thread() { return &the_reader; }

}  // namespace marqueth
