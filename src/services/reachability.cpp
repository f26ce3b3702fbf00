/*
 * Reports whether the internet can be reached, from a fixed override when one is set and otherwise
 * from the current world's device; without a world the answer is NotReachable.
 */
#include "services/reachability.h"

#include "engine/world.h"

namespace pairpath::services {

namespace {
std::optional<engine::Reachability>& Override() {
  static std::optional<engine::Reachability> fixed;
  return fixed;
}
}  // namespace

engine::Reachability CurrentReachability() {
  if (Override())
    return *Override();
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->GetDevice().InternetReachability() : engine::Reachability::NotReachable;
}

bool Online() {
  return CurrentReachability() != engine::Reachability::NotReachable;
}

// Passing an empty optional hands the answer back to the device.
void OverrideReachability(std::optional<engine::Reachability> reachability) {
  Override() = reachability;
}

}  // namespace pairpath::services
