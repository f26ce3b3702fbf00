#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/signal.h"

namespace pairpath::engine {

class Node;
class World;

// Builds a scene's content under its root.
using SceneFactory = std::function<void(Node* root)>;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

// Scenes by name and build index (0 is the boot scene). A load requested during a frame happens at
// the end of that frame; one requested between frames, at the end of the next one.
class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  // Registering a name again replaces its entry; a build index that belongs to another name is
  // refused (false, with a log line). A negative index means "by name only".
  bool Register(std::string name, int buildIndex, SceneFactory factory);
  bool LoadScene(std::string_view name);  // false, with a log line, for an unknown name
  bool LoadScene(int buildIndex);
  const SceneInfo& Active() const { return active_; }
  bool HasPending() const { return pending_.has_value(); }
  std::vector<SceneInfo> Registered() const;

  // After a scene's content has been built and woken.
  Signal<const SceneInfo&> sceneLoaded;

  // The world calls it between frames. A factory's exception ends the load with an empty scene
  // and reaches the caller; the next load works as usual.
  void ApplyPending();

 private:
  struct Entry {
    SceneInfo info;
    SceneFactory factory;
  };
  const Entry* FindEntry(std::string_view name) const;
  const Entry* FindEntry(int index) const;

  World& world_;
  std::vector<Entry> entries_;
  std::optional<size_t> pending_;
  SceneInfo active_;
};

}  // namespace pairpath::engine
