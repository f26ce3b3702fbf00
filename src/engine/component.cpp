/*
 * Passes a component's enabling and its sequences on to the world, which runs each sequence under
 * the component that started it.
 */
#include "engine/component.h"

#include "engine/world.h"

namespace pairpath::engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  enabled_ = enabled;
  world().SyncComponent(this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (destroyed_)
    return {};
  return world().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
  if (handle.Valid())
    world().Sequences().Stop(handle);
  // Cleared in the caller's variable too, so it can't go on naming a stopped sequence.
  handle = {};
}

void Component::StopAllSequences() {
  world().Sequences().StopAll(this);
}

bool Component::IsRunning(const SequenceHandle& handle) const {
  return world().Sequences().IsRunning(handle);
}

}  // namespace pairpath::engine
