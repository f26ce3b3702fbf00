/*
 * Decides when a clear search stops and scores what it collected. The general holder stays active
 * below both of its limits, while the random one stops at the first entry in either list.
 */
#include "solver/clear_search_result_root.h"

namespace pairpath {

bool ClearSearchResultRoot::IsActive() const {
  return clearRoot.size() < static_cast<size_t>(kClearRootLimit) && counter < kCounterLimit;
}

bool ClearSearchResultRoot::OnePaturn() const {
  return clearRoot.size() == 1 && counter == 1;
}

int32_t ClearSearchResultRoot::NonClearCount() const {
  if (OnePaturn())
    return 0;
  return static_cast<int32_t>(nonClearRoot.size());
}

// Gives -1 without a clear or once a limit is reached. With 40 able, 3 non-clears and 8 clears the
// score is 0.4 + 4 / 8 * 100 = 50.4.
float ClearSearchResultRoot::Evolute(const GameUtil& gameUtil) const {
  if (clearRoot.empty() || !IsActive())
    return -1.0f;
  if (OnePaturn())
    return 0.0f;
  const float able = static_cast<float>(gameUtil.GetAbleCount()) * 0.01f;
  const float perClear =
      static_cast<float>(NonClearCount() + 1) / static_cast<float>(clearStatus.clearCount) * 100.0f;
  return able + perClear;
}

bool ClearRandomSearchResultRoot::IsActive() const {
  return clearRoot.empty() && nonClearRoot.empty();
}

float ClearRandomSearchResultRoot::Evolute(const GameUtil&) const {
  if (!clearRoot.empty())
    return -1.0f;
  if (!nonClearRoot.empty())
    return 1.0f;
  return 0.0f;
}

}  // namespace pairpath
