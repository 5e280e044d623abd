/*
 * Formats several files in parallel and shows their results in the order of the file list. The
 * parent forks workers that draw file numbers from a counter in shared memory and write into
 * memory files of their own. After each file a worker sends a record through one common pipe,
 * saying which bytes belong to that file. The parent copies those ranges to the real streams once
 * all earlier files have been shown, then waits for the workers.
 */
#include "app/jobs.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/interrupt.h"
#include "app/memory_text.h"
#include "app/platform.h"
#include "app/temp_file.h"

namespace marqueth {

namespace {

constexpr size_t COPY_CHUNK = 64 * 1024;

// The parent fills in `pid`, while `temp_name` is written only in the child's copy, after the
// fork.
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
  int32_t failed;
  int32_t present;  // in the parent: the record has come
  // Half-open byte ranges in the worker's two memory files: an empty range means that the file
  // wrote nothing there.
  uint64_t output_begin;
  uint64_t output_end;
  uint64_t error_begin;
  uint64_t error_end;
};

bool write_record(int fd, const FileRecord& record) {
  for (;;) {
    ssize_t written = write(fd, &record, sizeof record);
    if (written == static_cast<ssize_t>(sizeof record)) return true;
    if (written < 0 && errno == EINTR) continue;
    return false;
  }
}

[[noreturn]] void work(const FileJobs& file_jobs, int slot, Worker& worker, int* next_file,
                       int record_fd) {
  // Slot 0 keeps the usual temp file name and the others add their number, such as ".2" for slot
  // 2, so no two workers write to the same temp file.
  if (slot > 0) {
    std::snprintf(worker.temp_name, sizeof worker.temp_name, "%s.%d", TEMP_FILE_NAME, slot);
    use_temp_file_name(worker.temp_name);
  }
  // The lock file is the parent's to remove.
  set_interrupt_lock_file(nullptr);
  file_jobs.redirect(file_jobs.context, worker.output_fd, worker.error_fd);
  uint64_t output_before = 0;
  uint64_t error_before = 0;
  for (;;) {
    // The atomic step gives each index to one worker only. With 3 files and 2 workers, 0, 1 and 2
    // are handed out once, and 3 and 4 end the two loops.
    int index = __atomic_fetch_add(next_file, 1, __ATOMIC_SEQ_CST);
    if (index >= file_jobs.count) break;
    bool failed = file_jobs.run_one(file_jobs.context, index);
    uint64_t output_after = 0;
    uint64_t error_after = 0;
    // These are running totals, so a file's range starts where the one before it ended: totals of
    // 120 and then 200 give the second file [120, 200). The bytes must be in the memory files
    // before the record goes out, as the parent may read them at once.
    file_jobs.written(file_jobs.context, output_after, error_after);
    FileRecord record{index,         slot,         failed ? 1 : 0, 1,
                      output_before, output_after, error_before,   error_after};
    if (!write_record(record_fd, record)) _exit(1);
    output_before = output_after;
    error_before = error_after;
  }
  // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
  // otherwise run or be written a second time.
  _exit(0);
}

// The bytes [begin, end) of `fd` to `out`, as they are.
void copy_range(int fd, uint64_t begin, uint64_t end, char* chunk, TextWriter& out) {
  while (begin < end) {
    size_t wanted = end - begin < COPY_CHUNK ? static_cast<size_t>(end - begin) : COPY_CHUNK;
    // The worker may still be writing through the same open file, so the read names its position
    // and leaves the shared offset alone.
    int64_t got = read_at(fd, chunk, wanted, static_cast<int64_t>(begin));
    if (got <= 0) return;
    std::memcpy(reserve_text(out, static_cast<size_t>(got)), chunk, static_cast<size_t>(got));
    begin += static_cast<uint64_t>(got);
  }
}

void show_file(const FileRecord& record, const Worker* workers, char* chunk, TextWriter& screen,
               TextWriter& errors) {
  const Worker& worker = workers[record.worker];
  copy_range(worker.output_fd, record.output_begin, record.output_end, chunk, screen);
  // Flushed before the errors are copied, so that where both streams reach one terminal, a file's
  // output comes before its errors.
  flush_writer(screen);
  copy_range(worker.error_fd, record.error_begin, record.error_end, chunk, errors);
  flush_writer(errors);
}

// A read may return part of a record, so the pieces are gathered until it is full. False means the
// end of the pipe or a read error.
bool read_record(int fd, FileRecord& record) {
  size_t got = 0;
  while (got < sizeof record) {
    ssize_t more = read(fd, reinterpret_cast<char*>(&record) + got, sizeof record - got);
    if (more < 0 && errno == EINTR) continue;
    if (more <= 0) return false;
    got += static_cast<size_t>(more);
  }
  return true;
}

// Returns how many workers run; they fill the slots from 0 without a gap. Stopping at the first
// failure still leaves every file to be drawn, since the files are not divided among the workers
// in advance.
int start_workers(const FileJobs& file_jobs, int jobs, Worker* workers, int* next_file,
                  int (&pipe_fds)[2]) {
  int started = 0;
  for (int slot = 0; slot < jobs; ++slot) {
    Worker& worker = workers[slot];
    worker = Worker{-1, -1, -1, {}};
    if (open_memory_file(worker.output_fd) != 0) break;
    if (open_memory_file(worker.error_fd) != 0) {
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
      // With the read end open only in the parent, a worker that writes after the parent is gone
      // gets an error or a signal instead of filling the pipe.
      close(pipe_fds[0]);
      work(file_jobs, slot, worker, next_file, pipe_fds[1]);
    }
    worker.pid = child;
    ++started;
  }
  return started;
}

}  // namespace

bool all_other_files(const char* const* names, int count) {
  auto* statuses =
      static_cast<struct stat*>(std::calloc(static_cast<size_t>(count) + 1, sizeof(struct stat)));
  if (statuses == nullptr) return false;
  bool distinct = true;
  for (int index = 0; index < count && distinct; ++index) {
    if (stat(names[index], &statuses[index]) != 0) {
      // Inode 0 marks a name that stat could not find; the comparison below takes it as distinct
      // from every other.
      statuses[index].st_ino = 0;
      continue;
    }
    for (int other = 0; other < index && distinct; ++other) {
      distinct = statuses[other].st_ino == 0 || statuses[other].st_dev != statuses[index].st_dev ||
                 statuses[other].st_ino != statuses[index].st_ino;
    }
  }
  std::free(statuses);
  return distinct;
}

// The affinity mask comes first because it reflects a limit set on this process, which the count
// of online processors does not.
int processor_count() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

JobsOutcome run_jobs(const FileJobs& file_jobs, int jobs, TextWriter& screen, TextWriter& errors) {
  if (jobs > file_jobs.count) jobs = file_jobs.count;
  // Memory mapped as shared stays common after fork. An ordinary variable would be copied, and
  // each worker would then format every file.
  void* shared =
      mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return {false, false};
  int* next_file = static_cast<int*>(shared);
  *next_file = 0;
  int pipe_fds[2];
  auto* records = static_cast<FileRecord*>(
      std::calloc(static_cast<size_t>(file_jobs.count), sizeof(FileRecord)));
  auto* workers = static_cast<Worker*>(std::calloc(static_cast<size_t>(jobs), sizeof(Worker)));
  auto* chunk = static_cast<char*>(std::malloc(COPY_CHUNK));
  if (records == nullptr || workers == nullptr || chunk == nullptr || pipe(pipe_fds) != 0) {
    std::free(records);
    std::free(workers);
    std::free(chunk);
    munmap(shared, sizeof(int));
    return {false, false};
  }
  // Both streams are empty before the workers start, so none repeats them.
  flush_writer(screen);
  flush_writer(errors);
  int started = start_workers(file_jobs, jobs, workers, next_file, pipe_fds);
  // The parent's own write end has to go, or read_record would never see the end of the pipe once
  // the workers are done.
  close(pipe_fds[1]);
  JobsOutcome outcome{started > 0, false};
  int shown = 0;
  FileRecord record{};
  while (started > 0 && read_record(pipe_fds[0], record)) {
    if (record.index < 0 || record.index >= file_jobs.count) continue;
    records[record.index] = record;
    // Records come in the order of completion. If they arrive as 2, 0, 1, nothing is shown at
    // first, then file 0, then files 1 and 2 together.
    for (; shown < file_jobs.count && records[shown].present != 0; ++shown) {
      show_file(records[shown], workers, chunk, screen, errors);
      if (records[shown].failed != 0) outcome.any_failed = true;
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
  // A file whose worker ended before telling of it did not come through.
  if (started > 0 && shown < file_jobs.count) outcome.any_failed = true;
  std::free(records);
  std::free(workers);
  std::free(chunk);
  munmap(shared, sizeof(int));
  return outcome;
}

}  // namespace marqueth
