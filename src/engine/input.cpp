/*
 * Turns queued pointer, back and key input into signals, press states and button clicks when
 * Process runs. A press starts with a hit test over the world's draw roots, which finds the
 * topmost node that takes touches; the nearest enabled pointer handler and button on that node or
 * above it are then remembered until the release. One pointer is followed at a time, and a release
 * clicks the remembered button if it ends over it.
 */
#include "engine/input.h"

#include <utility>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/pointer_handler.h"
#include "engine/text.h"
#include "engine/world.h"

namespace pairpath::engine {

namespace {
bool Contains(const Node* n, Vec2 design) {
  // The point is brought into the node's own space, so rotation and scale are covered; a node 200
  // wide takes local x from -100 to 100, edges included.
  const Vec2 local = n->WorldMatrix().Inverse().Apply(design);
  return std::abs(local.x) <= n->size.x / 2 && std::abs(local.y) <= n->size.y / 2;
}

bool TakesTouches(const Node* n) {
  for (auto& c : n->Components()) {
    if (!c->IsActiveAndEnabled())
      continue;
    if (dynamic_cast<Button*>(c.get()) || dynamic_cast<PointerHandler*>(c.get()))
      return true;
    if (auto* img = dynamic_cast<Image*>(c.get()); img && img->raycastTarget)
      return true;
    if (auto* txt = dynamic_cast<Text*>(c.get()); txt && txt->raycastTarget)
      return true;
  }
  return false;
}

// Depth-first in drawing order; the last hit is the topmost.
void Walk(Node* n, Vec2 p, bool blocked, Node*& hit) {
  if (!n->ActiveSelf() || n->IsDestroying())
    return;
  // The flag is passed by value, so it covers this group's subtree and not its siblings, and a
  // group further down cannot turn touches back on.
  if (auto* g = n->Get<Group>(); g && g->IsActiveAndEnabled()) {
    if (!g->blocksRaycasts)
      blocked = true;
  }
  if (!blocked && TakesTouches(n) && Contains(n, p))
    hit = n;
  for (size_t i = 0; i < n->ChildCount(); ++i)
    Walk(n->Child(i), p, blocked, hit);
}

// Asked after the hit test, so a group that is not interactable still covers what lies behind it:
// Down drops the hit instead of looking further.
bool Interactable(const Node* n) {
  for (const Node* at = n; at; at = at->Parent())
    if (auto* g = at->Get<Group>(); g && g->IsActiveAndEnabled() && !g->interactable)
      return false;
  return true;
}

template <class T>
Node* HandlerUp(Node* from) {
  for (Node* n = from; n; n = n->Parent())
    if (auto* c = n->Get<T>(); c && c->IsActiveAndEnabled())
      return n;
  return nullptr;
}
}  // namespace

Node* Input::HitTest(Vec2 design) const {
  Node* hit = nullptr;
  for (Node* root : world_.DrawRoots())
    Walk(root, design, false, hit);
  return hit;
}

// Ends a press without emitting Cancel; a later Up of that pointer is ignored because pressed_ is
// already false.
void Input::Reset() {
  queue_.clear();
  backQueued_ = 0;
  keyQueue_.clear();
  if (Node* b = buttonNode_.get())
    if (auto* button = b->Get<Button>())
      button->SetPressed(false);
  pressed_ = false;
  pressedNode_ = {};
  buttonNode_ = {};
}

void Input::Process() {
  std::vector<PointerEvent> events;
  // Swapped out first, so events queued by a listener wait for the next call and do not disturb
  // this loop.
  events.swap(queue_);
  for (const PointerEvent& e : events) {
    const Vec2 p = world_.ScreenToDesign(e.screen);
    switch (e.phase) {
      case PointerPhase::Down:
        if (pressed_)
          continue;  // one pointer only
        pointerId_ = e.id;
        Down(p);
        break;
      case PointerPhase::Move:
        if (!pressed_ || e.id != pointerId_)
          continue;
        position_ = p;
        pointer.Emit(PointerPhase::Move, p);
        break;
      case PointerPhase::Up:
      case PointerPhase::Cancel:
        if (!pressed_ || e.id != pointerId_)
          continue;
        Up(p, e.phase == PointerPhase::Cancel);
        break;
    }
  }
  for (int presses = std::exchange(backQueued_, 0); presses > 0; --presses)
    back.Emit();
  std::vector<Key> keys;
  keys.swap(keyQueue_);
  for (Key k : keys)
    key.Emit(k);
}

void Input::Down(Vec2 p) {
  pressed_ = true;
  position_ = p;
  Node* hit = HitTest(p);
  if (hit && !Interactable(hit))
    hit = nullptr;
  pressedNode_ = hit ? HandlerUp<PointerHandler>(hit) : nullptr;
  buttonNode_ = hit ? HandlerUp<Button>(hit) : nullptr;
  if (Node* b = buttonNode_.get())
    b->Get<Button>()->SetPressed(true);
  pointer.Emit(PointerPhase::Down, p);
  // Looked up again after the signal, since a listener may have called Reset.
  if (Node* n = pressedNode_.get())
    if (auto* h = n->Get<PointerHandler>(); h && h->onPointerDown) {
      auto call = h->onPointerDown;
      call();
    }
}

void Input::Up(Vec2 p, bool cancel) {
  pressed_ = false;
  position_ = p;
  Node* handlerNode = pressedNode_.get();
  Node* buttonNode = buttonNode_.get();
  // Cleared before the signal, so listeners see no press in progress.
  pressedNode_ = {};
  buttonNode_ = {};
  pointer.Emit(cancel ? PointerPhase::Cancel : PointerPhase::Up, p);
  if (handlerNode && handlerNode->ActiveInHierarchy())
    if (auto* h = handlerNode->Get<PointerHandler>();
        h && h->IsActiveAndEnabled() && h->onPointerUp) {
      auto call = h->onPointerUp;
      call();
    }
  if (buttonNode) {
    auto* button = buttonNode->Get<Button>();
    button->SetPressed(false);
    if (!cancel && buttonNode->ActiveInHierarchy() && button->IsActiveAndEnabled()) {
      // A hit on a child of the button, such as its label, counts as the button.
      Node* over = HitTest(p);
      if (over && over->IsDescendantOf(buttonNode))
        button->Click();
    }
  }
}

}  // namespace pairpath::engine
