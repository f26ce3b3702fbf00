#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace pairpath::engine {

// A list of listeners; a listener may disconnect itself or others while the signal is emitted.
template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  int Connect(Slot slot) {
    slots_.push_back({++lastId_, std::move(slot)});
    return lastId_;
  }
  void Disconnect(int id) {
    for (auto& s : slots_)
      if (s.id == id)
        s.slot = nullptr;
  }
  void Emit(Args... args) {
    const size_t n = slots_.size();
    for (size_t i = 0; i < n && i < slots_.size(); ++i) {
      if (slots_[i].slot) {
        auto slot = slots_[i].slot;  // a copy: the listener may disconnect itself
        slot(args...);
      }
    }
    std::erase_if(slots_, [](const Entry& e) { return !e.slot; });
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& s : slots_)
      n += s.slot ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    int id;
    Slot slot;
  };
  std::vector<Entry> slots_;
  int lastId_ = 0;
};

}  // namespace pairpath::engine
