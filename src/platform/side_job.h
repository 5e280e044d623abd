// A job run beside the caller, on a thread of its own, while the caller
// does work of its own that the job follows (--diff measures its hunks
// while the text is formatted). A pthread, for the reasons worker_thread.h
// gives. All signals are blocked in the thread, so that handlers run in
// the main one. Where no thread can be had (Windows, or none could be
// made), nothing is started, and the caller runs the job itself once its
// own work is done.
#pragma once

namespace marqueth {

struct SideJob;

// The job, started on its thread; nullptr where it was not started.
SideJob* start_side_job(void (*job)(void* context), void* context);

// Waits until the job is done and frees it; nothing for nullptr.
void finish_side_job(SideJob* side_job);

// A short pause (some tens of microseconds) of a thread that waits for
// another's work, leaving the processor to it meanwhile.
void pause_for_side_job();

}  // namespace marqueth
