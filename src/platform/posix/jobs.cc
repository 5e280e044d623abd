#include "platform/jobs.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/interrupt.h"
#include "platform/memory_text.h"
#include "platform/platform.h"
#include "platform/temp_file.h"

namespace marqueth {

namespace {

constexpr size_t COPY_CHUNK = 64 * 1024;

// What the workers share: the next file to take and how far the files
// are done, in their order.
constexpr int MOST_WORKERS = 1024;

struct SharedOrder {
  pthread_mutex_t mutex;
  // One for each worker, which sleeps on it until the files before
  // `waits_for[slot]` are done (-1: it does not sleep).
  pthread_cond_t turn[MOST_WORKERS];
  int waits_for[MOST_WORKERS];
  int slots;  // the workers that may wait, 0 to slots - 1
  int next_file;
  int done_before;  // files 0 to done_before - 1 are done
  int stopped_at;   // the file after which the run ends, or -1
  int in_flight;    // files taken and not yet done
  char done[1];     // one for each file (the mapping is as long as they need)
};

// In a worker: the order and the file at hand.
SharedOrder* worker_order = nullptr;
int worker_slot = 0;
int worker_file = -1;

size_t order_size(int count) { return sizeof(SharedOrder) + static_cast<size_t>(count); }

SharedOrder* make_order(int count, int slots) {
  void* shared =
      mmap(nullptr, order_size(count), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return nullptr;
  auto* order = static_cast<SharedOrder*>(shared);
  pthread_mutexattr_t mutex_kind;
  pthread_mutexattr_init(&mutex_kind);
  pthread_mutexattr_setpshared(&mutex_kind, PTHREAD_PROCESS_SHARED);
  pthread_mutex_init(&order->mutex, &mutex_kind);
  pthread_mutexattr_destroy(&mutex_kind);
  pthread_condattr_t cond_kind;
  pthread_condattr_init(&cond_kind);
  pthread_condattr_setpshared(&cond_kind, PTHREAD_PROCESS_SHARED);
  for (int slot = 0; slot < MOST_WORKERS; ++slot) {
    pthread_cond_init(&order->turn[slot], &cond_kind);
    order->waits_for[slot] = -1;
  }
  pthread_condattr_destroy(&cond_kind);
  order->slots = slots;
  order->stopped_at = -1;
  return order;
}

// The next file to run, or -1 when none is left or the run has ended.
int take_file(SharedOrder& order, int count) {
  pthread_mutex_lock(&order.mutex);
  int index = order.next_file < count && order.stopped_at < 0 ? order.next_file++ : -1;
  if (index >= 0) ++order.in_flight;
  pthread_mutex_unlock(&order.mutex);
  return index;
}

// The workers to wake are signalled once the mutex is let go, so that
// none wakes only to wait for the mutex: the next rename is one wake-up
// away from the one before it, not two.
void mark_done(SharedOrder& order, int index, bool stop) {
  int woken[MOST_WORKERS];
  int woken_count = 0;
  pthread_mutex_lock(&order.mutex);
  if (order.done[index] == 0) --order.in_flight;
  order.done[index] = 1;
  if (stop && (order.stopped_at < 0 || index < order.stopped_at)) {
    __atomic_store_n(&order.stopped_at, index, __ATOMIC_RELEASE);
  }
  int done_before = order.done_before;
  while (order.done[done_before] != 0) ++done_before;
  __atomic_store_n(&order.done_before, done_before, __ATOMIC_RELEASE);
  for (int slot = 0; slot < order.slots; ++slot) {
    int waits_for = order.waits_for[slot];
    if (waits_for >= 0 && (waits_for <= done_before || order.stopped_at >= 0)) {
      woken[woken_count++] = slot;
    }
  }
  pthread_mutex_unlock(&order.mutex);
  for (int at = 0; at < woken_count; ++at) pthread_cond_signal(&order.turn[woken[at]]);
}

// Whether file `index` may take its source's place now, or must wait.
bool must_wait(const SharedOrder& order, int index) {
  int stopped_at = __atomic_load_n(&order.stopped_at, __ATOMIC_ACQUIRE);
  return __atomic_load_n(&order.done_before, __ATOMIC_ACQUIRE) < index &&
         (stopped_at < 0 || stopped_at >= index);
}

// The renames go one after another, in the files' order, and each is a
// few system calls: a worker whose file is among the next WAKE_AHEAD + 1
// to be replaced looks for its turn again and again (giving the processor
// to any other work between looks) for up to NEAR_TURN_LOOKS_NS, so that it
// renames the moment the file before it is done. One whose turn is farther
// off sleeps, and is woken as its turn comes near rather than when it has
// come, so that waking up, which takes longer than a rename, is over by
// then. A turn that is near but slow to come (a large file before it still
// being formatted) is slept for after all.
constexpr int WAKE_AHEAD = 2;
constexpr int64_t NEAR_TURN_LOOKS_NS = 200 * 1000;

bool turn_is_near(const SharedOrder& order, int index) {
  return __atomic_load_n(&order.done_before, __ATOMIC_ACQUIRE) >= index - WAKE_AHEAD;
}

int64_t monotonic_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Whether the turn of file `index` came (or the run ended before it)
// within NEAR_TURN_LOOKS_NS.
bool look_for_turn(const SharedOrder& order, int index) {
  int64_t start = monotonic_ns();
  for (int look = 1; must_wait(order, index); ++look) {
    if (look % 16 == 0 && monotonic_ns() - start > NEAR_TURN_LOOKS_NS) return false;
    sched_yield();
  }
  return true;
}

// Sleeps until files 0 to `until` - 1 are done, or file `index` need wait
// no longer.
void sleep_until_done(SharedOrder& order, int slot, int index, int until) {
  pthread_mutex_lock(&order.mutex);
  while (must_wait(order, index) && order.done_before < until) {
    order.waits_for[slot] = until;
    pthread_cond_wait(&order.turn[slot], &order.mutex);
    order.waits_for[slot] = -1;
  }
  pthread_mutex_unlock(&order.mutex);
}

struct FileIdentity {
  dev_t device;
  ino_t inode;
};

struct Worker {
  pid_t pid;
  int output_fd;
  int error_fd;
  char temp_name[32];
};

// What a worker tells the parent of one file; smaller than PIPE_BUF, so
// that the workers' records never mix.
struct FileRecord {
  int32_t index;
  int32_t worker;
  int32_t status;   // the file's exit status
  int32_t stop;     // the run ends after this file
  int32_t present;  // in the parent: the record has come
  uint64_t output_begin;
  uint64_t output_end;
  uint64_t error_begin;
  uint64_t error_end;
};

// One write: a record is smaller than PIPE_BUF, so that the records of
// several workers on the one pipe never mix.
bool write_record(int fd, const FileRecord& record) {
  return !failed(write_all(fd, reinterpret_cast<const char*>(&record), sizeof record));
}

bool is_empty_file(const char* name) {
  struct stat status;
  return lstat(name, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

void remove_empty_file(const char* name) {
  if (is_empty_file(name)) unlink(name);
}

// The temporary file's name of the worker in `slot`: the classic name for
// the first, with the slot after it for the others.
void worker_temp_name(int slot, char (&name)[32]) {
  std::snprintf(name, sizeof name, slot == 0 ? "%s" : "%s.%d", TEMP_FILE_NAME, slot);
}

// Where the run's last file left an empty temporary file of its worker's
// own, it stands under the classic name, as after a run on each in turn.
void leave_last_temp_file(int slot) {
  if (slot <= 0) return;
  char name[32];
  worker_temp_name(slot, name);
  if (is_empty_file(name)) std::rename(name, TEMP_FILE_NAME);
}

[[noreturn]] void work(const FileJobs& file_jobs, int slot, Worker& worker, SharedOrder& order,
                       int record_fd) {
  worker_order = &order;
  worker_slot = slot;
  if (slot > 0) {
    worker_temp_name(slot, worker.temp_name);
    use_temp_file_name(worker.temp_name);
  }
  // The lock file is the parent's to remove.
  set_interrupt_lock_file(nullptr);
  file_jobs.redirect(file_jobs.context, worker.output_fd, worker.error_fd);
  uint64_t output_before = 0;
  uint64_t error_before = 0;
  for (;;) {
    int index = take_file(order, file_jobs.count);
    if (index < 0) break;
    worker_file = index;
    int status = 0;
    bool stop = false;
    file_jobs.run_one(file_jobs.context, index, status, stop);
    uint64_t output_after = 0;
    uint64_t error_after = 0;
    file_jobs.written(file_jobs.context, output_after, error_after);
    FileRecord record{index,         slot,         status,       stop ? 1 : 0, 1,
                      output_before, output_after, error_before, error_after};
    bool told = write_record(record_fd, record);
    mark_done(order, index, stop);
    if (!told) _exit(1);
    output_before = output_after;
    error_before = error_after;
  }
  // The empty temporary file that a source which could not be opened
  // leaves goes with the next file's run, as in a run on each in turn:
  // here, unless the run's last file left it.
  if (worker_file != file_jobs.count - 1) remove_empty_file(temp_file_name());
  _exit(0);
}

// The bytes [begin, end) of `fd` to the stream, as they are.
void copy_range(int fd, uint64_t begin, uint64_t end, char* chunk, const FileJobs& file_jobs,
                bool to_errors) {
  while (begin < end) {
    size_t wanted = end - begin < COPY_CHUNK ? static_cast<size_t>(end - begin) : COPY_CHUNK;
    Transfer got = read_at(fd, chunk, wanted, static_cast<int64_t>(begin));
    if (failed(got.error) || got.bytes == 0) return;
    file_jobs.put_shown(file_jobs.context, to_errors, chunk, got.bytes);
    begin += got.bytes;
  }
}

void show_file(const FileRecord& record, const Worker* workers, char* chunk,
               const FileJobs& file_jobs) {
  const Worker& worker = workers[record.worker];
  copy_range(worker.output_fd, record.output_begin, record.output_end, chunk, file_jobs, false);
  file_jobs.flush_shown(file_jobs.context, false);
  copy_range(worker.error_fd, record.error_begin, record.error_end, chunk, file_jobs, true);
  file_jobs.flush_shown(file_jobs.context, true);
}

bool read_record(int fd, FileRecord& record) {
  size_t got = 0;
  while (got < sizeof record) {
    Transfer more = read_some(fd, reinterpret_cast<char*>(&record) + got, sizeof record - got);
    if (failed(more.error) || more.bytes == 0) return false;
    got += more.bytes;
  }
  return true;
}

int start_workers(const FileJobs& file_jobs, int jobs, Worker* workers, SharedOrder& order,
                  int (&pipe_fds)[2]) {
  int started = 0;
  for (int slot = 0; slot < jobs; ++slot) {
    Worker& worker = workers[slot];
    worker = Worker{-1, -1, -1, {}};
    if (failed(open_memory_file(worker.output_fd))) break;
    if (failed(open_memory_file(worker.error_fd))) {
      close_file(worker.output_fd);
      break;
    }
    pid_t child = fork();
    if (child < 0) {
      close_file(worker.output_fd);
      close_file(worker.error_fd);
      break;
    }
    if (child == 0) {
      close(pipe_fds[0]);
      work(file_jobs, slot, worker, order, pipe_fds[1]);
    }
    worker.pid = child;
    ++started;
  }
  return started;
}

}  // namespace

bool all_other_files(const char* const* names, int count, int jobs) {
  auto* files = static_cast<FileIdentity*>(
      std::calloc(static_cast<size_t>(count) + static_cast<size_t>(jobs), sizeof(FileIdentity)));
  if (files == nullptr) return false;
  int known = 0;
  bool may = true;
  struct stat status;
  for (int index = 0; index < count && may; ++index) {
    if (stat(names[index], &status) == 0) {
      files[known++] = {status.st_dev, status.st_ino};
    } else {
      may = lstat(names[index], &status) != 0 || !S_ISLNK(status.st_mode);
    }
  }
  // A temporary file is the name's own file, not a link's.
  for (int slot = 0; slot < jobs && may; ++slot) {
    char name[32];
    worker_temp_name(slot, name);
    if (lstat(name, &status) == 0) files[known++] = {status.st_dev, status.st_ino};
  }
  // Sorted, a file named twice stands next to itself.
  std::sort(files, files + known, [](const FileIdentity& one, const FileIdentity& other) {
    return one.device != other.device ? one.device < other.device : one.inode < other.inode;
  });
  for (int index = 1; index < known && may; ++index) {
    may = files[index].device != files[index - 1].device ||
          files[index].inode != files[index - 1].inode;
  }
  std::free(files);
  return may;
}

bool wait_for_replace_turn() {
  if (worker_order == nullptr) return true;
  SharedOrder& order = *worker_order;
  if (!turn_is_near(order, worker_file)) {
    sleep_until_done(order, worker_slot, worker_file, worker_file - WAKE_AHEAD);
  }
  if (!look_for_turn(order, worker_file)) {
    sleep_until_done(order, worker_slot, worker_file, worker_file);
  }
  int stopped_at = __atomic_load_n(&order.stopped_at, __ATOMIC_ACQUIRE);
  return stopped_at < 0 || stopped_at >= worker_file;
}

bool end_run_here() {
  if (worker_order == nullptr) return false;
  SharedOrder& order = *worker_order;
  pthread_mutex_lock(&order.mutex);
  if (order.stopped_at < 0 || worker_file < order.stopped_at) {
    __atomic_store_n(&order.stopped_at, worker_file, __ATOMIC_RELEASE);
  }
  // The workers waiting for their turn learn that it will not come.
  for (int slot = 0; slot < order.slots; ++slot) {
    if (order.waits_for[slot] >= 0) pthread_cond_signal(&order.turn[slot]);
  }
  while (order.in_flight > 1) {
    order.waits_for[worker_slot] = worker_file;
    pthread_cond_wait(&order.turn[worker_slot], &order.mutex);
    order.waits_for[worker_slot] = -1;
  }
  pthread_mutex_unlock(&order.mutex);
  return true;
}

void end_replace_turn() {
  if (worker_order != nullptr) mark_done(*worker_order, worker_file, false);
}

int processor_count() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

JobsOutcome run_jobs(const FileJobs& file_jobs, int jobs) {
  if (jobs > file_jobs.count) jobs = file_jobs.count;
  if (jobs > MOST_WORKERS) jobs = MOST_WORKERS;
  SharedOrder* order = make_order(file_jobs.count, jobs);
  if (order == nullptr) return {false, false, 0};
  int pipe_fds[2];
  auto* records = static_cast<FileRecord*>(
      std::calloc(static_cast<size_t>(file_jobs.count), sizeof(FileRecord)));
  auto* workers = static_cast<Worker*>(std::calloc(static_cast<size_t>(jobs), sizeof(Worker)));
  auto* chunk = static_cast<char*>(std::malloc(COPY_CHUNK));
  if (records == nullptr || workers == nullptr || chunk == nullptr || pipe(pipe_fds) != 0) {
    std::free(records);
    std::free(workers);
    std::free(chunk);
    munmap(order, order_size(file_jobs.count));
    return {false, false, 0};
  }
  // Both streams are empty before the workers start, so none repeats them.
  file_jobs.flush_shown(file_jobs.context, false);
  file_jobs.flush_shown(file_jobs.context, true);
  int started = start_workers(file_jobs, jobs, workers, *order, pipe_fds);
  close(pipe_fds[1]);
  JobsOutcome outcome{started > 0, false, 0};
  int shown = 0;
  bool ended = false;  // at a file after which the run ends: no later one is shown
  FileRecord record{};
  while (started > 0 && read_record(pipe_fds[0], record)) {
    if (record.index < 0 || record.index >= file_jobs.count) continue;
    records[record.index] = record;
    for (; shown < file_jobs.count && !ended && records[shown].present != 0; ++shown) {
      show_file(records[shown], workers, chunk, file_jobs);
      if (records[shown].status > outcome.status) outcome.status = records[shown].status;
      ended = records[shown].stop != 0;
    }
  }
  close(pipe_fds[0]);
  for (int slot = 0; slot < started; ++slot) {
    int status = 0;
    while (waitpid(workers[slot].pid, &status, 0) < 0 && errno == EINTR) {
    }
    close_file(workers[slot].output_fd);
    close_file(workers[slot].error_fd);
  }
  if (started > 0 && shown == file_jobs.count && !ended) {
    leave_last_temp_file(records[file_jobs.count - 1].worker);
  }
  // A file whose worker ended before telling of it did not come through.
  if (started > 0 && shown < file_jobs.count && !ended) outcome.any_failed = true;
  std::free(records);
  std::free(workers);
  std::free(chunk);
  munmap(order, order_size(file_jobs.count));
  return outcome;
}

}  // namespace marqueth
