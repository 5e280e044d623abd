#include "platform/write_behind.h"

#include <cstdint>

#include "platform/platform.h"
#include "platform/posix/worker_thread.h"

namespace marqueth {

namespace {

struct WriterThread : WriteBehind, WorkerThread {
  // The write in flight, while the worker is busy.
  int fd = -1;
  const char* data = nullptr;
  size_t length = 0;
  uint64_t offset = 0;
  SystemError error = {};  // of the last write finished
  char* next;              // the buffer handed back at the next hand_over
  bool handed = false;     // a buffer of this text has gone to the thread
  char spare[TEXT_WRITER_BUFFER_SIZE + TEXT_WRITER_SLACK];
};

void write_job(WorkerThread& self) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  writer.error = write_all_at(writer.fd, writer.data, writer.length, writer.offset);
}

// Waits for the write in flight: how it ended.
SystemError wait_for_write(WriterThread& writer) {
  wait_for_job(writer);
  SystemError error = writer.error;
  writer.error = {};
  return error;
}

char* hand_over(WriteBehind& self, int fd, char* data, size_t length, uint64_t offset, bool last,
                SystemError& error) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  // A text that fits one buffer is written without the cost of a thread,
  // also once the thread runs for the longer texts of the run.
  if (!writer.handed && last) {
    error = write_all_at(fd, data, length, offset);
    return data;
  }
  error = wait_for_write(writer);
  if (failed(error)) return data;
  char* free = writer.next;
  writer.fd = fd;
  writer.data = data;
  writer.length = length;
  writer.offset = offset;
  run_job(writer);
  writer.handed = true;
  writer.next = data;
  return free;
}

SystemError finish(WriteBehind& self) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  SystemError error = wait_for_write(writer);
  writer.next = writer.spare;
  writer.handed = false;
  return error;
}

WriterThread the_writer;

}  // namespace

WriteBehind* writer_thread() {
  if (the_writer.hand_over == nullptr) {
    the_writer.hand_over = hand_over;
    the_writer.finish = finish;
    the_writer.next = the_writer.spare;
    the_writer.job = write_job;
  }
  return &the_writer;
}

}  // namespace marqueth
