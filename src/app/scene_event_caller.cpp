#include "app/scene_event_caller.h"

namespace pairpath {

void SceneEventCaller::Call() {
  // A copy: an action may change the list, e.g. by clearing it after a one-time use.
  const auto list = actions;
  for (const auto& action : list)
    if (action)
      action();
}

}  // namespace pairpath
