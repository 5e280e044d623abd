/*
 * Writes a text to its file on a second thread while the caller fills another buffer. hand_over
 * passes a full buffer to the thread and returns a free one, so two buffers take turns and at most
 * one write is in flight. An error therefore surfaces one call late, and that of the last write
 * only in finish, which must come before the descriptor is closed.
 */
#include "app/write_behind.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace marqueth {

namespace {

struct WriterThread : WriteBehind {
  pthread_t thread;
  // Guards `busy`, `error` and the description of the write; `next` and `started` belong to the
  // calling side alone.
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  bool started = false;
  bool unavailable = false;  // the thread could not be made
  // The write in flight, while `busy`.
  bool busy = false;
  int fd = -1;
  const char* data = nullptr;
  size_t length = 0;
  uint64_t offset = 0;
  int error = 0;  // of the last write finished
  char* next;     // the buffer handed back at the next hand_over
  char spare[TEXT_WRITER_BUFFER_SIZE + TEXT_WRITER_SLACK];
};

// pwrite may write less than asked, so it goes on from where the last call stopped, and repeats
// one that a signal broke off.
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

void* write_jobs(void* argument) {
  WriterThread& writer = *static_cast<WriterThread*>(argument);
  pthread_mutex_lock(&writer.mutex);
  for (;;) {
    while (!writer.busy) pthread_cond_wait(&writer.changed, &writer.mutex);
    pthread_mutex_unlock(&writer.mutex);
    // Runs without the mutex: hand_over changes these fields only after `busy` has become false.
    int error = write_all_at(writer.fd, writer.data, writer.length, writer.offset);
    pthread_mutex_lock(&writer.mutex);
    writer.error = error;
    writer.busy = false;
    pthread_cond_broadcast(&writer.changed);
  }
  return nullptr;
}

// Tried once only, as `started` is set even when the thread cannot be made; hand_over then writes
// directly.
void start(WriterThread& writer) {
  writer.started = true;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // The new thread inherits the full mask, so signals go to the other threads.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  writer.unavailable = pthread_create(&writer.thread, nullptr, write_jobs, &writer) != 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!writer.unavailable) pthread_detach(writer.thread);
}

// Waits for the write in flight; its errno, or 0.
int wait_for_write(WriterThread& writer) {
  pthread_mutex_lock(&writer.mutex);
  while (writer.busy) pthread_cond_wait(&writer.changed, &writer.mutex);
  int error = writer.error;
  // Cleared so that one failure is not reported again for a later write.
  writer.error = 0;
  pthread_mutex_unlock(&writer.mutex);
  return error;
}

char* hand_over(WriteBehind& self, int fd, char* data, size_t length, uint64_t offset, bool last,
                int& error) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  // A text that fits one buffer is written without the cost of a thread.
  if (!writer.started && !last) start(writer);
  if (!writer.started || writer.unavailable) {
    error = write_all_at(fd, data, length, offset);
    return data;
  }
  error = wait_for_write(writer);
  // The new data has not been written here; the caller gets its own buffer back.
  if (error != 0) return data;
  char* free = writer.next;
  pthread_mutex_lock(&writer.mutex);
  writer.fd = fd;
  writer.data = data;
  writer.length = length;
  writer.offset = offset;
  writer.busy = true;
  pthread_cond_broadcast(&writer.changed);
  pthread_mutex_unlock(&writer.mutex);
  writer.next = data;
  return free;
}

int finish(WriteBehind& self) {
  WriterThread& writer = static_cast<WriterThread&>(self);
  int error = writer.started && !writer.unavailable ? wait_for_write(writer) : 0;
  // The spare is handed out first again, so the next text must start in a buffer other than the
  // spare.
  writer.next = writer.spare;
  return error;
}

WriterThread the_writer;

}  // namespace

// There is one writer with one spare buffer, so only one text at a time may use it.
WriteBehind* writer_thread() {
  if (the_writer.hand_over == nullptr) {
    the_writer.hand_over = hand_over;
    the_writer.finish = finish;
    the_writer.next = the_writer.spare;
  }
  return &the_writer;
}

}  // namespace marqueth
