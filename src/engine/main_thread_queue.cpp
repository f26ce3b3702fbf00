/*
 * Carries work from other threads to the thread that calls Drain, and counts promises of work
 * still to come. Post adds under the lock and Drain takes the whole batch at once; Expect raises
 * the count, and keeping or destroying the promise lowers it.
 */
#include "engine/main_thread_queue.h"

#include <exception>

#include "engine/log.h"

namespace pairpath::engine {

MainThreadQueue::MainThreadQueue() : promises_(std::make_shared<Promises>()) {}

MainThreadQueue::Promise MainThreadQueue::Expect() {
  {
    std::lock_guard lock(promises_->mutex);
    ++promises_->out;
  }
  return MainThreadQueue::Promise(promises_);
}

bool MainThreadQueue::WaitForPromises(std::chrono::milliseconds limit) const {
  std::unique_lock lock(promises_->mutex);
  return promises_->kept.wait_for(lock, limit, [this] { return promises_->out == 0; });
}

// Dropping the pointer afterwards makes a second call do nothing, so one promise is counted down
// once.
void MainThreadQueue::Promise::Keep() {
  if (!promises_)
    return;
  {
    std::lock_guard lock(promises_->mutex);
    --promises_->out;
  }
  promises_->kept.notify_all();
  promises_.reset();
}

MainThreadQueue::Promise& MainThreadQueue::Promise::operator=(Promise&& other) noexcept {
  if (this != &other) {
    // The promise held so far is kept first; otherwise its count would stay up and WaitForPromises
    // would run into its limit.
    Keep();
    promises_ = std::move(other.promises_);
  }
  return *this;
}

MainThreadQueue::Promise::~Promise() {
  Keep();
}

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work)
    return;
  std::lock_guard lock(mutex_);
  if (closed_)
    return;
  pending_.push_back(std::move(work));
}

void MainThreadQueue::PostFor(std::weak_ptr<void> owner, std::function<void()> work) {
  if (!work)
    return;
  // The owner is checked when the work runs, not when it is posted, as it may go in between.
  Post([owner = std::move(owner), work = std::move(work)] {
    if (!owner.expired())
      work();
  });
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // Run outside the lock: a completion may post again (it then runs next frame).
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      // One faulty completion must not take the rest of the frame's hand-backs with it.
      Log::Debugf("main-thread work failed: {}", e.what());
    }
  }
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

void MainThreadQueue::Close() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    // From here on Post drops its work.
    closed_ = true;
    dropped.swap(pending_);
  }
  // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace pairpath::engine
