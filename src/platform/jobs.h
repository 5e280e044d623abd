// A run on several files at once: the files are shared out among worker
// processes, up to `jobs` of them, each taking the next file not yet taken
// when it is done with one. A worker is the run itself, forked once the
// directory lock is held, so that each file is formatted exactly as in a
// run on it alone: its own buffers, reader and writer threads, signal
// clean-up and temporary file. The first worker's temporary file is
// "indent.xxx", as always; the others' are "indent.xxx.N" (N from 1), made
// and removed the same way, so that no two files share one. What a file's
// run writes to standard output and standard error is kept in the worker's
// memory files and written by the parent in the order of the files, so the
// output is that of the files run one after another. A file takes its
// source's place only once every file before it is done, so that a file
// after which the run ends (a formatted text that could not be set aside)
// leaves every later file as it was, as in a run on each in turn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace marqueth {

struct FileJobs {
  int count;  // the files, 0 to count - 1
  void* context;
  // In a worker: its standard output and error from now on.
  void (*redirect)(void* context, int output_fd, int error_fd);
  // In a worker: runs file `index`, flushes both streams and gives the
  // file's exit status (0 where all went well) and whether the run ends
  // after it.
  void (*run_one)(void* context, int index, int& status, bool& stop);
  // In a worker: the bytes written to each stream so far.
  void (*written)(void* context, uint64_t& output_bytes, uint64_t& error_bytes);
  // In the parent: `length` bytes (up to 64 KiB) of a file's standard
  // output, or of its standard error where `to_errors`, put after what the
  // run has written to that stream.
  void (*put_shown)(void* context, bool to_errors, const char* bytes, size_t length);
  // In the parent: what was put to that stream goes out now.
  void (*flush_shown)(void* context, bool to_errors);
};

struct JobsOutcome {
  bool ran;         // false: no worker could be made; nothing was run
  bool any_failed;  // a file did not come through: its worker ended first
  int status;       // the highest exit status of the files shown
};

// Runs the files on up to `jobs` workers (more than one) and shows their
// output through put_shown and flush_shown in the files' order.
JobsOutcome run_jobs(const FileJobs& file_jobs, int jobs);

// In a worker, before a file takes its source's place: waits until every
// file before it is done; false where the run ended at one of them. True
// at once outside a run on several files at once.
bool wait_for_replace_turn();

// In a worker, at a file after which the run ends: no later file is taken
// or takes its source's place, and once every other file in flight is
// done (their temporary files gone), true. False outside a run on several
// files at once.
bool end_run_here();

// After a replace after which the run cannot end (done, or the source
// changed): the files after this one need not wait for the rest of it.
void end_replace_turn();

// Whether the files may be shared out among `jobs` workers and give what
// a run on each in turn gives: no two of the names are one file (the names
// that are no file are none), none is one of the workers' temporary files
// ("indent.xxx", "indent.xxx.N") under another name, which a worker would
// remove, and none is a symbolic link to no file, which could come to be
// one of them; false where that cannot be seen. One look at each name (two
// at a name that is no file, to see whether it is a link) and one at each
// temporary file's name.
bool all_other_files(const char* const* names, int count, int jobs);

// The machine's processors, at least 1: the default number of jobs.
int processor_count();

}  // namespace marqueth
