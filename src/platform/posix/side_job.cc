/*
 * Runs one job on its own pthread, through a heap record that start_side_job fills and
 * finish_side_job frees.
 */
#include "platform/side_job.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cstdlib>

namespace marqueth {

struct SideJob {
  pthread_t thread;
  void (*job)(void* context);
  void* context;
};

namespace {

void* run_side_job(void* argument) {
  SideJob& side_job = *static_cast<SideJob*>(argument);
  side_job.job(side_job.context);
  return nullptr;
}

}  // namespace

SideJob* start_side_job(void (*job)(void* context), void* context) {
  auto* side_job = static_cast<SideJob*>(std::malloc(sizeof(SideJob)));
  if (side_job == nullptr) return nullptr;
  // Both fields are set before pthread_create, since the new thread may read them at once.
  side_job->job = job;
  side_job->context = context;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // A new thread inherits its creator's mask, so blocking first leaves no instant when it could
  // take a signal.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  bool started = pthread_create(&side_job->thread, nullptr, run_side_job, side_job) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (started) return side_job;
  std::free(side_job);
  return nullptr;
}

void finish_side_job(SideJob* side_job) {
  if (side_job == nullptr) return;
  // Joined before the free: the thread reads its job from this record.
  pthread_join(side_job->thread, nullptr);
  std::free(side_job);
}

void pause_for_side_job() {
  // In nanoseconds: 20 * 1000 is 20 microseconds, less if a signal handler interrupts the sleep.
  static constexpr timespec PAUSE = {0, 20 * 1000};
  nanosleep(&PAUSE, nullptr);
}

}  // namespace marqueth
