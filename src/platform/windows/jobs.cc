#include "platform/jobs.h"

namespace marqueth {

// Without fork the files are run one after another.
JobsOutcome run_jobs(const FileJobs&, int) { return {false, false, 0}; }

int processor_count() { return 1; }

bool wait_for_replace_turn() { return true; }

void end_replace_turn() {}

bool end_run_here() { return false; }

bool all_other_files(const char* const*, int, int) { return false; }

}  // namespace marqueth
