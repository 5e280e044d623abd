/*
 * Runs jobs one at a time on a thread made at the first run_job. `busy` is the handshake: run_job
 * sets it, run_jobs clears it after the job, and wait_for_job sleeps until it is clear. Since it
 * changes under the mutex, the job sees what the caller wrote beforehand, and the caller sees the
 * job's results after waiting.
 */
#include "platform/posix/worker_thread.h"

#include <signal.h>

namespace marqueth {

namespace {

void* run_jobs(void* argument) {
  WorkerThread& worker = *static_cast<WorkerThread*>(argument);
  pthread_mutex_lock(&worker.mutex);
  for (;;) {
    while (!worker.busy && !worker.stopping) pthread_cond_wait(&worker.changed, &worker.mutex);
    if (!worker.busy) break;  // stopping, with no job left
    // The job runs unlocked, so a caller can enter wait_for_job and sleep meanwhile; `busy` stays
    // true until the job has returned.
    pthread_mutex_unlock(&worker.mutex);
    worker.job(worker);
    pthread_mutex_lock(&worker.mutex);
    worker.busy = false;
    pthread_cond_broadcast(&worker.changed);
  }
  pthread_mutex_unlock(&worker.mutex);
  return nullptr;
}

void start(WorkerThread& worker) {
  // Set even if the creation below fails, so it is tried once and later jobs run on the caller's
  // thread.
  worker.started = true;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // A new thread inherits its creator's signal mask, so everything is blocked before
  // pthread_create and the caller's mask is put back after it.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  worker.unavailable = pthread_create(&worker.thread, nullptr, run_jobs, &worker) != 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void run_job(WorkerThread& worker) {
  if (!worker.started) start(worker);
  if (worker.unavailable) {
    worker.job(worker);
    return;
  }
  pthread_mutex_lock(&worker.mutex);
  worker.busy = true;
  pthread_cond_broadcast(&worker.changed);
  pthread_mutex_unlock(&worker.mutex);
}

void wait_for_job(WorkerThread& worker) {
  if (!worker.started || worker.unavailable) return;
  pthread_mutex_lock(&worker.mutex);
  while (worker.busy) pthread_cond_wait(&worker.changed, &worker.mutex);
  pthread_mutex_unlock(&worker.mutex);
}

void stop_worker(WorkerThread& worker) {
  if (!worker.started || worker.unavailable) return;
  pthread_mutex_lock(&worker.mutex);
  worker.stopping = true;
  pthread_cond_broadcast(&worker.changed);
  pthread_mutex_unlock(&worker.mutex);
  pthread_join(worker.thread, nullptr);
}

}  // namespace marqueth
