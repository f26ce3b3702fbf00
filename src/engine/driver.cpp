/*
 * Drives a World from code, one fixed-length frame at a time, and reads back what its nodes show.
 * Time moves only through Step: taps, keys and scene loads hand over their input and then run one
 * frame. Nodes are looked up by path through Find. A failed call leaves its reason in error_,
 * which a later success does not clear.
 */
#include "engine/driver.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/group.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/world.h"

namespace pairpath::engine {

Driver::Driver(World& world, float frameTime) : world_(world), frameTime_(frameTime) {}

void Driver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // With a wait set, each frame first gives background work that long to finish. A time-out is
    // only logged, so a stuck job slows the run but does not end it.
    if (backgroundWait.count() > 0 && !world_.MainThread()->WaitForPromises(backgroundWait))
      Log::Warn(fmt::format("background work still out after {} ms; frames go on without it",
                            backgroundWait.count()));
    clock_ += frameTime_;
    world_.Frame(frameTime_, clock_);
    if (afterFrame)
      afterFrame();
  }
}

void Driver::Advance(float seconds) {
  // Rounds up to whole frames; the small subtraction keeps float error from adding one. With 0.02
  // s frames, 0.05 s is 2.5 and runs 3, while a quotient of 2.00001 still runs 2.
  const int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4));
  Step(std::max(frames, 0));
}

bool Driver::LoadScene(std::string_view name) {
  if (!world_.Scenes().LoadScene(name)) {
    error_ = fmt::format("no scene named {}", name);
    return false;
  }
  Step(1);
  return true;
}

bool Driver::LoadScene(int buildIndex) {
  if (!world_.Scenes().LoadScene(buildIndex)) {
    error_ = fmt::format("no scene with build index {}", buildIndex);
    return false;
  }
  Step(1);
  return true;
}

Node* Driver::Find(std::string_view path) {
  Node* n = world_.Find(path);
  if (!n)
    error_ = fmt::format("no node {}", path);
  return n;
}

bool Driver::Tap(std::string_view path) {
  Node* n = Find(path);
  if (!n)
    return false;
  if (!n->ActiveInHierarchy()) {
    error_ = fmt::format("node {} is not active", path);
    return false;
  }
  const Vec2 centre = n->WorldMatrix().Translation();
  Node* hit = world_.GetInput().HitTest(centre);
  // The hit may be a child or a parent of the node, so a button can be tapped by its label's path;
  // a hit elsewhere in the tree means something else takes the touch.
  if (!hit || !(hit->IsDescendantOf(n) || n->IsDescendantOf(hit))) {
    error_ = fmt::format("node {} is covered by {}", path,
                         hit ? hit->Path() : "nothing that takes touches");
    return false;
  }
  PressAt(centre);
  ReleaseAt(centre);
  Step(1);
  return true;
}

void Driver::PressBack() {
  world_.GetInput().PushBack();
  Step(1);
}

void Driver::PressKey(Key key) {
  world_.GetInput().PushKey(key);
  Step(1);
}

// Only queues the press; the caller must run a frame for it to be handled.
bool Driver::PressAt(Vec2 design) {
  world_.GetInput().Push({PointerPhase::Down, world_.DesignToScreen(design), 0});
  return true;
}

bool Driver::ReleaseAt(Vec2 design) {
  world_.GetInput().Push({PointerPhase::Up, world_.DesignToScreen(design), 0});
  return true;
}

bool Driver::IsActive(std::string_view path) {
  Node* n = Find(path);
  return n && n->ActiveInHierarchy();
}

std::string Driver::TextOf(std::string_view path) {
  Node* n = Find(path);
  if (!n)
    return {};
  if (auto* t = n->Get<Text>())
    return t->text;
  error_ = fmt::format("node {} has no text", path);
  return {};
}

Color Driver::ColorOf(std::string_view path) {
  Node* n = Find(path);
  if (!n)
    return {};
  if (auto* i = n->Get<Image>())
    return i->color;
  if (auto* t = n->Get<Text>())
    return t->color;
  error_ = fmt::format("node {} has neither image nor text", path);
  return {};
}

// Multiplies opacities from the node up to the root: a pose alpha of 0.5 under an enabled group of
// 0.5, with an image alpha of 0.8, gives 0.2. One inactive node on the way makes it 0.
float Driver::OpacityOf(std::string_view path) {
  Node* n = Find(path);
  if (!n)
    return 0;
  float a = 1;
  for (Node* at = n; at; at = at->Parent()) {
    if (!at->ActiveSelf())
      return 0;
    a *= at->pose.alpha;
    if (auto* g = at->Get<Group>(); g && g->IsActiveAndEnabled())
      a *= g->alpha;
  }
  if (auto* i = n->Get<Image>())
    a *= i->color.a;
  else if (auto* t = n->Get<Text>())
    a *= t->color.a;
  return a;
}

}  // namespace pairpath::engine
