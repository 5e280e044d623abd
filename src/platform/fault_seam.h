// The fault seam: the one place through which a test makes the system
// fail. Every operation of src/platform (platform.h and the headers it
// names) asks `injected_fault` for its kind of call before it makes the
// call; where the answer is a failure, the operation fails with it as if
// the system had refused, and the call is not made, so that the error
// paths above the platform run in-process on every system without strace.
// The real system stands behind the seam by default: no plan is set, and
// the question costs one load and one branch per operation (a read or a
// write moves 64 KiB or more), no call.
//
// A test sets a plan with FailingSystem (fault_seam_for_tests.h): the
// `fail_at`-th call of one Operation, counted from 1, fails with `code`;
// every other call goes to the system. The plan counts the calls of any
// thread (the reader and writer threads make reads and writes of their own).
#pragma once

#include <atomic>

#include "platform/system_error.h"

namespace marqueth {

struct FaultPlan {
  Operation operation;
  int fail_at;                // the call that fails, from 1
  int code;                   // the error number it fails with
  std::atomic<int> calls{0};  // of `operation` so far
  std::atomic<bool> fired{false};
};

// Set by tests only; nullptr in the program.
extern std::atomic<FaultPlan*> fault_plan;

SystemError planned_fault(FaultPlan& plan, Operation operation);

// Nothing, or the failure a test planned for this call of `operation`.
inline SystemError injected_fault(Operation operation) {
  FaultPlan* plan = fault_plan.load(std::memory_order_relaxed);
  if (plan == nullptr) return {};
  return planned_fault(*plan, operation);
}

}  // namespace marqueth
