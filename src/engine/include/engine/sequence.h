#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pairpath::engine {

class Component;

// A timed sequence: a coroutine that waits between its steps.
//
//   Sequence Blink(Image* image) {
//     for (;;) { image->color.a = 0; co_await Wait(0.5f); image->color.a = 1; co_await NextFrame();
//     }
//   }
//
// A sequence may co_await another Sequence, which then runs to its end first.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // When a waiting sequence runs on: the next frame, a game or real time, or once a condition
  // turns false.
  struct WakeCondition {
    enum Kind { kNone, kFrame, kSeconds, kWhile, kRealSeconds } kind = kNone;
    double until = 0;        // game or real time, by kind
    int64_t afterFrame = 0;  // never resumes in the frame that started the wait
    std::function<bool()> condition;
  };
  struct RunState {
    Handle leaf;  // the innermost sequence, the one that waits
    WakeCondition wait;
    bool done = false;
  };

  struct promise_type {
    RunState* run = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  Handle handle() const { return h_; }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // Awaiting a child sequence.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().error)
        std::rethrow_exception(child.promise().error);
    }
  };
  ChildAwaiter operator co_await() const& noexcept { return {h_}; }

 private:
  void Reset() {
    if (h_)
      h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Waits.
struct WaitAwaiter {
  Sequence::WakeCondition wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
// Game time, like every animation: resumes in the first later frame at or past the moment.
WaitAwaiter Wait(float seconds);
// Checked once per frame, from the next frame on.
WaitAwaiter WaitWhile(std::function<bool()> condition);
// Wall-clock milliseconds, for flows that pace themselves by real time.
WaitAwaiter WaitRealMs(int milliseconds);

struct SequenceHandle {
  uint64_t id = 0;
  bool Valid() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

class SequenceRunner {
 public:
  SequenceRunner() = default;
  ~SequenceRunner();

  // owner may be null for a sequence that belongs to the world itself.
  SequenceHandle Start(const Component* owner, Sequence sequence);
  void Stop(SequenceHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(SequenceHandle handle) const;
  size_t Count() const;

  // Resumes every sequence whose wait is over. Called once per frame.
  void Tick(int64_t frame, double time, double realTime);
  void Clear();

 private:
  struct Task {
    uint64_t id;
    Sequence root;
    Sequence::RunState state;
    const Component* owner;
    std::weak_ptr<void> ownerToken;
    bool hasOwner;
    bool stopped = false;
  };
  void Resume(Task& task);
  bool Ready(const Task& task, int64_t frame, double time, double realTime) const;
  void Compact();

  std::vector<std::unique_ptr<Task>> tasks_;
  uint64_t lastId_ = 0;
  int ticking_ = 0;
};

}  // namespace pairpath::engine
