#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pairpath::engine {

// Hands work from background threads back to the frame loop: Post from any thread, and the world
// drains the queue on the main thread at the start of each frame, before updates. Workers keep a
// shared_ptr (World::MainThread()), so a post after the world has gone is simply never run.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs the work only if `owner` (an Object's LifeToken) is still alive when the queue drains,
  // so a result never reaches a screen object that went with its scene.
  void PostFor(std::weak_ptr<void> owner, std::function<void()> work);
  // Runs, in post order, what was posted before the call; work posted meanwhile waits a frame.
  void Drain();
  bool Empty() const;
  // Drops what is waiting without running it; the world does so when it goes.
  void Close();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  bool closed_ = false;
};

}  // namespace pairpath::engine
