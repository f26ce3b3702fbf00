#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pairpath::engine {

// Hands work from background threads back to the frame loop: Post from any thread, and the world
// drains the queue on the main thread at the start of each frame, before updates. Workers keep a
// shared_ptr (World::MainThread()), so a post after the world has gone is simply never run.
class MainThreadQueue {
  struct Promises;

 public:
  // Work a background thread has taken on and will hand back. It is kept from when the work is
  // asked for until it is dropped, which the worker does after posting the result (or when the
  // work is given up). A frame loop that must not run ahead of background work (the tour, which
  // has to draw the same pictures in every run) waits for none to be out before each frame.
  class Promise {
   public:
    Promise() = default;
    Promise(Promise&& other) noexcept = default;
    Promise& operator=(Promise&& other) noexcept;
    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;
    ~Promise();

   private:
    friend class MainThreadQueue;
    explicit Promise(std::shared_ptr<Promises> promises) : promises_(std::move(promises)) {}
    void Keep();
    std::shared_ptr<Promises> promises_;
  };

  MainThreadQueue();
  // Called on the thread that asks for the work, before handing it to the worker.
  Promise Expect();
  // Blocks until no promise is out, or for at most `limit`; false when some still were.
  bool WaitForPromises(std::chrono::milliseconds limit) const;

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
  struct Promises {
    std::mutex mutex;
    std::condition_variable kept;
    size_t out = 0;
  };

  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  bool closed_ = false;
  // Shared with the promises, which may outlive the queue in a worker's hands.
  std::shared_ptr<Promises> promises_;
};

}  // namespace pairpath::engine
