#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace pairpath::engine {

class Node;
class World;

enum class PointerPhase { Down, Move, Up, Cancel };

// The keys of keyboard play; Esc is the back key, not one of these.
enum class Key { Up, Down, Left, Right, Enter, Space, Tab, Backspace, Z, H, R };

struct PointerEvent {
  PointerPhase phase;
  Vec2 screen;  // pixels from the top-left corner of the window
  int id = 0;   // finger or mouse; with multi-touch off only the first pointer down counts
};

// One pointer. Events queue up between frames and are handled at the start of the next frame.
class Input {
 public:
  explicit Input(World& world) : world_(world) {}

  void Push(PointerEvent e) { queue_.push_back(e); }
  // The Esc key or the system back key; handled with the pointer events of the next frame.
  void PushBack() { ++backQueued_; }
  // A key press; handled after the pointer events of the next frame, in order.
  void PushKey(Key k) { keyQueue_.push_back(k); }
  void Process();

  bool multiTouchEnabled = false;  // kept off: a second finger is ignored until the first lifts
  Vec2 Position() const { return position_; }  // design units
  Signal<PointerPhase, Vec2> pointer;          // every handled event, in design units
  Signal<> back;                               // one emit per back press
  Signal<Key> key;                             // one emit per key press

  // The topmost node under a design-space point that takes touches, or null.
  Node* HitTest(Vec2 design) const;
  void Reset();

 private:
  void Down(Vec2 p);
  void Up(Vec2 p, bool cancel);
  World& world_;
  std::vector<PointerEvent> queue_;
  int backQueued_ = 0;
  std::vector<Key> keyQueue_;
  bool pressed_ = false;
  int pointerId_ = 0;
  Vec2 position_;
  Ref<Node> pressedNode_;  // the handler node that received the press
  Ref<Node> buttonNode_;
};

}  // namespace pairpath::engine
