#include "platform/write_behind.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/posix/worker_thread.h"

namespace marqueth {

namespace {

struct WriterThread : WriteBehind, WorkerThread {
  // The write in flight, while the worker is busy.
  int fd = -1;
  const char* data = nullptr;
  size_t length = 0;
  uint64_t offset = 0;
  int error = 0;        // of the last write finished
  char* next;           // the buffer handed back at the next hand_over
  bool handed = false;  // a buffer of this text has gone to the thread
  char spare[TEXT_WRITER_BUFFER_SIZE + TEXT_WRITER_SLACK];
};

int write_all_at(int fd, const char* data, size_t length, uint64_t offset) {
  while (length > 0) {
    ssize_t written = pwrite(fd, data, length, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    length -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  return 0;
}

void write_job(WorkerThread& self) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  writer.error = write_all_at(writer.fd, writer.data, writer.length, writer.offset);
}

// Waits for the write in flight; its errno, or 0.
int wait_for_write(WriterThread& writer) {
  wait_for_job(writer);
  int error = writer.error;
  writer.error = 0;
  return error;
}

char* hand_over(WriteBehind& self, int fd, char* data, size_t length, uint64_t offset, bool last,
                int& error) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  // A text that fits one buffer is written without the cost of a thread,
  // also once the thread runs for the longer texts of the run.
  if (!writer.handed && last) {
    error = write_all_at(fd, data, length, offset);
    return data;
  }
  error = wait_for_write(writer);
  if (error != 0) return data;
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

int finish(WriteBehind& self) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  int error = wait_for_write(writer);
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
