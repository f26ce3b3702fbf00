/*
 * Requests the title scene once; a flag makes later frames return early.
 */
#include "app/awake_manager.h"

#include "engine/world.h"

namespace pairpath {

void AwakeManager::Update(float) {
  if (done_)
    return;
  done_ = true;
  world().Scenes().LoadScene("Title");
}

}  // namespace pairpath
