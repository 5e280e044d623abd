// A worker thread: a thread of its own that runs one job at a time for the
// line loop, so that the system's copying of the text overlaps the
// formatting. The caller sets up the job's record, hands it over with
// run_job and later waits for it with wait_for_job; between the two it
// leaves the job's data alone. The thread is made at the first job; all
// signals are blocked in it, so that handlers run in the main thread. It
// stays for later jobs and is never joined. Where no thread can be made,
// run_job runs the job at once on the caller's thread.
//
// It is a pthread, not a std::thread: the standard library starts its
// threads in the shared C++ runtime (std::thread::_M_start_thread in
// libstdc++.so), which the program does not load at all (start-up is most
// of a run on a small file; Install.ProgramLoadsNoCxxRuntime), and its
// condition variable waits there too.
#pragma once

#include <pthread.h>

namespace marqueth {

struct WorkerThread {
  void (*job)(WorkerThread& self) = nullptr;  // runs on the thread
  pthread_t thread;
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  bool started = false;
  bool unavailable = false;  // the thread could not be made
  bool busy = false;         // a job is handed over and not done
};

// Runs `worker.job` on the thread; no job may be in flight.
void run_job(WorkerThread& worker);

// Waits until the job handed over last is done.
void wait_for_job(WorkerThread& worker);

}  // namespace marqueth
