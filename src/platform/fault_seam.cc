/*
 * Decides, by an atomic count, which single call fails.
 */
#include "platform/fault_seam.h"

namespace marqueth {

std::atomic<FaultPlan*> fault_plan{nullptr};

SystemError planned_fault(FaultPlan& plan, Operation operation) {
  if (operation != plan.operation) return {};
  // fetch_add returns the old count, hence the + 1.
  if (plan.calls.fetch_add(1) + 1 != plan.fail_at) return {};
  plan.fired = true;
  return {operation, plan.code};
}

}  // namespace marqueth
