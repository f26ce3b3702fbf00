/*
 * Runs coroutines as timed sequences that sleep between frames. Awaiting a wait stores its wake
 * condition and the innermost coroutine, the leaf, in the task's RunState; Tick tests the
 * condition and resumes that leaf. A nested sequence hands control directly to its child and back.
 * While ticking_ is above zero, stopped or finished tasks are only marked, and Compact removes
 * them afterwards, so a running coroutine is not destroyed by its own Stop.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

namespace pairpath::engine {

// Returns the coroutine to run next: the awaiting parent, which becomes the leaf again, or for a
// root a no-op handle that gives control back to whoever resumed it.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.run)
      p.run->leaf = Handle::from_address(p.continuation.address());
    return p.continuation;
  }
  if (p.run)
    p.run->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  // The child shares its parent's RunState, so one task can wake a chain of any depth.
  cp.run = parent.promise().run;
  cp.continuation = parent;
  if (cp.run)
    cp.run->leaf = child;
  return child;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
  Sequence::RunState* run = h.promise().run;
  if (!run)
    return;
  run->leaf = h;
  run->wait = std::move(wait);
}

namespace {
const Time& Now() {
  return World::Current().GetTime();
}
}  // namespace

WaitAwaiter NextFrame() {
  Sequence::WakeCondition s;
  s.kind = Sequence::WakeCondition::kFrame;
  // Ready asks for a later frame than this one: a wait made in frame 10 wakes in frame 11 at the
  // earliest. The other waits set it too, so even Wait(0) skips to another frame.
  s.afterFrame = Now().frameCount;
  return {std::move(s)};
}

WaitAwaiter Wait(float seconds) {
  Sequence::WakeCondition s;
  s.kind = Sequence::WakeCondition::kSeconds;
  // An absolute time, fixed when the wait is created: 2 seconds asked for at 5.0 end at 7.0.
  s.until = Now().time + seconds;
  s.afterFrame = Now().frameCount;
  return {std::move(s)};
}

WaitAwaiter WaitWhile(std::function<bool()> condition) {
  Sequence::WakeCondition s;
  s.kind = Sequence::WakeCondition::kWhile;
  s.condition = std::move(condition);
  s.afterFrame = Now().frameCount;
  return {std::move(s)};
}

WaitAwaiter WaitRealMs(int milliseconds) {
  Sequence::WakeCondition s;
  s.kind = Sequence::WakeCondition::kRealSeconds;
  // Dividing by a double keeps fractions: 250 ms adds 0.25, where integer division would add 0.
  s.until = Now().realTime + milliseconds / 1000.0;
  s.afterFrame = Now().frameCount;
  return {std::move(s)};
}

SequenceRunner::~SequenceRunner() {
  Clear();
}

// Runs the sequence at once up to its first wait. If it ends within that stretch, the handle
// returned is empty.
SequenceHandle SequenceRunner::Start(const Component* owner, Sequence sequence) {
  if (!sequence)
    return {};
  auto task = std::make_unique<Task>();
  task->id = ++lastId_;
  task->root = std::move(sequence);
  task->owner = owner;
  // An empty token also reads as expired, so this flag tells a task without an owner from one
  // whose owner is gone.
  task->hasOwner = owner != nullptr;
  if (owner)
    task->ownerToken = owner->LifeToken();
  // The promise points into the Task, which lives on the heap so that its address holds when
  // tasks_ grows.
  task->root.handle().promise().run = &task->state;
  task->state.leaf = task->root.handle();
  Task& t = *task;
  tasks_.push_back(std::move(task));
  const SequenceHandle handle{t.id};
  ++ticking_;
  Resume(t);
  --ticking_;
  if (ticking_ == 0)
    Compact();
  return IsRunning(handle) ? handle : SequenceHandle{};
}

void SequenceRunner::Resume(Task& task) {
  // Reset before resuming, because the coroutine stores its next wait during resume().
  task.state.wait = {};
  Sequence::Handle leaf = task.state.leaf;
  leaf.resume();
  if (task.state.done) {
    // Errors are logged here and go no further, so one failing sequence does not end the pass for
    // the others.
    if (auto err = task.root.handle().promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        Log::Warnf("a timed sequence stopped with an error: {}", e.what());
      } catch (...) {
        Log::Warn("a timed sequence stopped with an unknown error");
      }
    }
  }
}

bool SequenceRunner::Ready(const Task& t, int64_t frame, double time, double realTime) const {
  const auto& w = t.state.wait;
  if (frame <= w.afterFrame)
    return false;
  // Absorbs rounding in the clock: at 0.09999999999 a wait until 0.1 is ready now and not a frame
  // late.
  constexpr double kEps = 1e-7;
  switch (w.kind) {
    case Sequence::WakeCondition::kNone:
    case Sequence::WakeCondition::kFrame:
      return true;
    case Sequence::WakeCondition::kSeconds:
      return time + kEps >= w.until;
    case Sequence::WakeCondition::kRealSeconds:
      return realTime + kEps >= w.until;
    case Sequence::WakeCondition::kWhile:
      return !w.condition || !w.condition();
  }
  return true;
}

void SequenceRunner::Tick(int64_t frame, double time, double realTime) {
  ++ticking_;
  // Sequences started during this pass are appended and wait at least until the next frame.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    // An index and a reference to the Task itself, not to its slot, stay good when a resumed
    // sequence starts others and tasks_ reallocates.
    Task& t = *tasks_[i];
    if (t.stopped || t.state.done)
      continue;
    if (t.hasOwner && t.ownerToken.expired()) {
      t.stopped = true;
      continue;
    }
    if (!Ready(t, frame, time, realTime))
      continue;
    Resume(*tasks_[i]);
  }
  --ticking_;
  if (ticking_ == 0)
    Compact();
}

void SequenceRunner::Compact() {
  // Destroying a frame may run destructors that start or stop sequences; take the dead ones out
  // first.
  std::vector<std::unique_ptr<Task>> dead;
  // The stable partition keeps the remaining tasks in the order they were started, which is the
  // order they tick in.
  auto it = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !t->stopped && !t->state.done && !(t->hasOwner && t->ownerToken.expired());
  });
  std::move(it, tasks_.end(), std::back_inserter(dead));
  tasks_.erase(it, tasks_.end());
  dead.clear();
}

// A sequence that stops itself still runs on to its next suspension; the mark only prevents
// another resume.
void SequenceRunner::Stop(SequenceHandle handle) {
  for (auto& t : tasks_)
    if (t->id == handle.id)
      t->stopped = true;
  if (ticking_ == 0)
    Compact();
}

void SequenceRunner::StopAll(const Component* owner) {
  bool any = false;
  for (auto& t : tasks_) {
    // The pointer is compared and not followed. Passing null stops nothing, since tasks without an
    // owner fail the hasOwner test.
    if (t->owner == owner && t->hasOwner && !t->stopped) {
      t->stopped = true;
      any = true;
    }
  }
  if (any && ticking_ == 0)
    Compact();
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
  if (!handle.Valid())
    return false;
  for (auto& t : tasks_)
    if (t->id == handle.id)
      return !t->stopped && !t->state.done && !(t->hasOwner && t->ownerToken.expired());
  return false;
}

size_t SequenceRunner::Count() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (!t->stopped && !t->state.done && !(t->hasOwner && t->ownerToken.expired()))
      ++n;
  return n;
}

void SequenceRunner::Clear() {
  for (auto& t : tasks_)
    t->stopped = true;
  // Holds off Compact while the coroutine frames are destroyed; their destructors may call Stop
  // and find tasks_ already emptied by the swap.
  ++ticking_;
  std::vector<std::unique_ptr<Task>> all;
  all.swap(tasks_);
  all.clear();
  --ticking_;
}

}  // namespace pairpath::engine
