// Test support, not part of the library: FailingSystem puts a fault plan
// (fault_seam.h) in place for as long as it lives: the `fail_at`-th call
// of `operation` from now on fails with `code`. `fired` says whether that
// call came, so that a test can prove its fault happened.
#pragma once

#include "platform/fault_seam.h"

namespace marqueth {

class FailingSystem {
 public:
  FailingSystem(Operation operation, int fail_at, int code) {
    plan_.operation = operation;
    plan_.fail_at = fail_at;
    plan_.code = code;
    fault_plan.store(&plan_);
  }
  ~FailingSystem() { fault_plan.store(nullptr); }
  FailingSystem(const FailingSystem&) = delete;
  FailingSystem& operator=(const FailingSystem&) = delete;

  bool fired() const { return plan_.fired.load(); }
  int calls() const { return plan_.calls.load(); }

 private:
  FaultPlan plan_{};
};

}  // namespace marqueth
