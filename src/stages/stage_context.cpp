/*
 * Keeps one process-wide pointer to the stage context in place, null standing for the default;
 * references handed out before a switch still point into the context that was replaced.
 */
#include "stages/stage_context.h"

#include <atomic>

namespace pairpath {

namespace {
StageContext& DefaultContext() {
  static StageContext context;
  return context;
}

std::atomic<StageContext*>& InPlace() {
  static std::atomic<StageContext*> context{nullptr};
  return context;
}
}  // namespace

StageContext& CurrentStageContext() {
  StageContext* context = InPlace().load(std::memory_order_acquire);
  return context ? *context : DefaultContext();
}

StageContext* UseStageContext(StageContext* context) {
  return InPlace().exchange(context, std::memory_order_acq_rel);
}

}  // namespace pairpath
