/*
 * Runs positioned reads one at a time through a worker: begin_read records the request and starts
 * the job, read_job stores the result in `got`, and end_read waits before returning it. The
 * request fields and `got` have no lock of their own; the worker's busy state decides which thread
 * may touch them, so each begin_read needs its end_read before the next one.
 */
#include "platform/read_ahead.h"

#include <cstdint>

#include "platform/platform.h"
#include "platform/posix/worker_thread.h"

namespace marqueth {

namespace {

void begin_read(ReadAhead& self, int fd, char* into, size_t length, uint64_t offset);
Transfer end_read(ReadAhead& self);
void read_job(WorkerThread& self);

struct ReaderThread : ReadAhead, WorkerThread {
  ReaderThread() : ReadAhead{begin_read, end_read, second} { job = read_job; }
  // The read in flight, while the worker is busy.
  int fd = -1;
  char* into = nullptr;
  size_t length = 0;
  uint64_t offset = 0;
  Transfer got = {};  // what the last read finished returned
  char second[LINE_READER_BUFFER_SIZE + LOAD_SLACK];
};

void read_job(WorkerThread& self) {
  ReaderThread& reader = static_cast<ReaderThread&>(self);
  reader.got = read_at(reader.fd, reader.into, reader.length, static_cast<int64_t>(reader.offset));
}

void begin_read(ReadAhead& self, int fd, char* into, size_t length, uint64_t offset) {
  ReaderThread& reader = static_cast<ReaderThread&>(self);
  reader.fd = fd;
  reader.into = into;
  reader.length = length;
  reader.offset = offset;
  // The fields above must be set first, since the worker may use them at once. Where no thread
  // could be made, the read is already done when this returns.
  run_job(reader);
}

Transfer end_read(ReadAhead& self) {
  ReaderThread& reader = static_cast<ReaderThread&>(self);
  wait_for_job(reader);
  return reader.got;
}

ReaderThread the_reader;

}  // namespace

ReadAhead* reader_thread() { return &the_reader; }

}  // namespace marqueth
