#include "platform/write_behind.h"

#include <cstdint>
#include <cstdlib>
#include <new>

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

}  // namespace

WriteBehind* open_writer_thread() {
  void* memory = std::calloc(1, sizeof(WriterThread));
  if (memory == nullptr) return nullptr;
  WriterThread* writer = new (memory) WriterThread;
  writer->hand_over = hand_over;
  writer->finish = finish;
  writer->next = writer->spare;
  writer->job = write_job;
  return writer;
}

void close_writer_thread(WriteBehind* writing) {
  if (writing == nullptr) return;
  WriterThread* writer = static_cast<WriterThread*>(writing);
  stop_worker(*writer);
  writer->~WriterThread();
  std::free(writer);
}

}  // namespace marqueth
