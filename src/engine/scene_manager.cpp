/*
 * Keeps a table of scene factories and changes scenes in two steps. LoadScene only notes which
 * entry is wanted, and ApplyPending later clears the old scene, runs the factory and announces the
 * result. A scene can therefore ask for its successor without being torn down during the call, and
 * the last request before ApplyPending wins.
 */
#include "engine/scene_manager.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"

namespace pairpath::engine {

// Checks for a clash before changing anything. Negative build indices are exempt and may be
// shared, and a known name has its entry replaced in place, so an index held in pending_ still
// fits.
bool SceneManager::Register(std::string name, int buildIndex, SceneFactory factory) {
  for (auto& e : entries_) {
    if (buildIndex >= 0 && e.info.buildIndex == buildIndex && e.info.name != name) {
      Log::Warnf("scene \"{}\" not registered: build index {} already belongs to \"{}\"", name,
                 buildIndex, e.info.name);
      return false;
    }
  }
  for (auto& e : entries_) {
    if (e.info.name == name) {
      e = {{std::move(name), buildIndex}, std::move(factory)};
      return true;
    }
  }
  entries_.push_back({{std::move(name), buildIndex}, std::move(factory)});
  return true;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
  for (auto& e : entries_)
    if (e.info.name == name)
      return &e;
  return nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(int index) const {
  for (auto& e : entries_)
    if (e.info.buildIndex == index)
      return &e;
  return nullptr;
}

bool SceneManager::LoadScene(std::string_view name) {
  const Entry* e = FindEntry(name);
  if (!e) {
    Log::Warnf("no scene named \"{}\"", name);
    return false;
  }
  // Stored as an index because a later Register may reallocate entries_ and leave a pointer
  // dangling.
  pending_ = static_cast<size_t>(e - entries_.data());
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const Entry* e = FindEntry(buildIndex);
  if (!e) {
    Log::Warnf("no scene with build index {}", buildIndex);
    return false;
  }
  pending_ = static_cast<size_t>(e - entries_.data());
  return true;
}

std::vector<SceneInfo> SceneManager::Registered() const {
  std::vector<SceneInfo> out;
  for (auto& e : entries_)
    out.push_back(e.info);
  return out;
}

void SceneManager::ApplyPending() {
  if (!pending_)
    return;
  const size_t index = *pending_;
  // Cleared before the factory runs, so a LoadScene made during the build survives for the next
  // ApplyPending.
  pending_.reset();
  const Entry entry = entries_[index];  // the factory may register scenes

  world_.GetInput().Reset();
  world_.ClearScene();
  Node* root = world_.SceneRoot();

  active_ = entry.info;
  world_.BeginBuild();
  // A scene without a factory is still loaded and announced, just empty.
  if (entry.factory) {
    try {
      entry.factory(root);
    } catch (...) {
      // What was built is dropped and the build ended, so a later load starts clean.
      world_.EndBuild(nullptr);
      world_.ClearScene();
      // Logged before active_ is reset, because the name is read from it.
      Log::Warnf("scene \"{}\" could not be built", active_.name);
      active_ = {};
      throw;
    }
  }
  world_.EndBuild(root);
  Log::Debugf("scene loaded: {} ({})", active_.name, active_.buildIndex);
  sceneLoaded.Emit(active_);
}

}  // namespace pairpath::engine
