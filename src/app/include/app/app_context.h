#pragma once

#include <thread>

#include "stages/stage_context.h"

namespace pairpath {

class MainManager;
class SoundManager;

// The state the whole run shares: the current selection and answers, and the two long-lived
// components. The program makes one before its first scene and keeps it for the run; while it
// lives it is the current one, and the components' `instance` names read and write it. A test or
// tool that makes none gets a default one made on first use, which leaves the stage tables on the
// stage context's own default.
class AppContext {
 public:
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The newest one alive.
  static AppContext& Current();

  StageContext stages;
  MainManager* mainManager = nullptr;
  SoundManager* soundManager = nullptr;

  // The components live on the thread that made the context; in debug builds a call from any
  // other thread stops the program here instead of racing the frame.
  void CheckMainThread() const;

 private:
  struct Fallback {};
  explicit AppContext(Fallback);

  bool inPlace_ = false;
  AppContext* previous_ = nullptr;
  StageContext* previousStages_ = nullptr;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

// A long-lived component's `instance`: its slot in the current app context, reached on the main
// thread only. Reads as the pointer; assigning stores into the slot.
template <class T, T* AppContext::*Slot>
class InstanceSlot {
 public:
  T* get() const {
    const AppContext& context = AppContext::Current();
    context.CheckMainThread();
    return context.*Slot;
  }
  operator T*() const {
    return get();
  }  // NOLINT(google-explicit-constructor): reads as the pointer
  T* operator->() const { return get(); }
  const InstanceSlot& operator=(T* value) const {
    AppContext& context = AppContext::Current();
    context.CheckMainThread();
    context.*Slot = value;
    return *this;
  }
};

}  // namespace pairpath
