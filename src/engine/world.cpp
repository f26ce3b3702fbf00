/*
 * Owns the node trees and runs their life cycle and frame. Sync brings components in line with
 * their node's state, calling Awake, OnEnable and OnDisable as needed, and DestroyNow ends them
 * with OnDestroy. Frame runs background results, input, Start, Update, sequences, animators,
 * destruction and scene changes in that order. Callbacks may change the trees at nearly any point,
 * so loops work on snapshots, life tokens or indexes. The current world is a global that each
 * world saves and restores, so nested worlds must be destroyed in reverse order of creation.
 */
#include "engine/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/text_layout.h"

namespace pairpath::engine {

namespace {
World* g_current = nullptr;

// An inactive or dying node hides its whole subtree; parents come before their children.
void CollectEnabled(Node* n, std::vector<Component*>& out) {
  if (!n->ActiveSelf() || n->IsDestroying())
    return;
  for (auto& c : n->Components())
    if (c->IsActiveAndEnabled())
      out.push_back(c.get());
  for (size_t i = 0; i < n->ChildCount(); ++i)
    CollectEnabled(n->Child(i), out);
}
}  // namespace

World::World(std::unique_ptr<AudioDevice> audio)
    : sceneRoot_(std::make_unique<Node>(this, "")),
      persistentRoot_(std::make_unique<Node>(this, "")),
      audio_(audio ? std::move(audio) : std::make_unique<SilentAudio>()),
      fonts_(std::make_unique<EstimatedFontMetrics>()),
      scenes_(*this),
      input_(*this) {
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Completions that arrive from now on would find their screen objects gone.
  mainThread_->Close();
  sequences_.Clear();
  DestroyNow(std::move(sceneRoot_));
  DestroyNow(std::move(persistentRoot_));
  // OnDisable and OnDestroy may have started new sequences while the trees came down, so they are
  // cleared again. Settings are flushed after this to include values those callbacks changed.
  sequences_.Clear();
  if (settings_)
    settings_->Flush();
  settings_.reset();
  g_current = previous_;
}

World& World::Current() {
  // Checked in every build: a component used without a world is a bug to report, not to run on.
  if (!g_current)
    throw std::logic_error("no engine world exists");
  return *g_current;
}

World* World::CurrentOrNull() {
  return g_current;
}

Node* World::Find(std::string_view path) const {
  if (Node* n = sceneRoot_->Find(path))
    return n;
  return persistentRoot_->Find(path);
}

Settings& World::GetSettings() {
  if (!settings_)
    settings_ = std::make_unique<Settings>(Settings::DefaultPath());
  return *settings_;
}

// Builds nest: only the call that brings the counter to 0 wakes components, so they wake with the
// finished tree around them.
void World::EndBuild(Node* root) {
  if (building_ > 0)
    --building_;
  if (building_ != 0)
    return;
  if (root)
    Sync(root);
  // A node built here may have moved under the surviving root meanwhile; wake it there.
  if (!root || !root->IsDescendantOf(persistentRoot_.get()))
    Sync(persistentRoot_.get());
}

// enabledState_ records which of OnEnable and OnDisable ran last, which keeps the two paired. It
// is set before each callback, so a nested Sync from inside one doesn't repeat the call. Awake
// runs once, when the node is first active, even if the component itself is disabled.
void World::SyncComponent(Component* c) {
  if (c->destroyed_)
    return;
  Node* n = c->node_;
  auto wantActive = [&] { return !Building() && !n->IsDestroying() && n->ActiveInHierarchy(); };
  if (!wantActive()) {
    if (c->enabledState_) {
      c->enabledState_ = false;
      sequences_.StopAll(c);
      c->OnDisable();
    }
    return;
  }
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Asked again because Awake may have deactivated the node or disabled the component.
  const bool want = c->enabled_ && wantActive();
  if (want && !c->enabledState_) {
    c->enabledState_ = true;
    c->OnEnable();
  } else if (!want && c->enabledState_) {
    c->enabledState_ = false;
    sequences_.StopAll(c);
    c->OnDisable();
  }
}

void World::Sync(Node* root) {
  // A callback may add components, add children or move nodes elsewhere while we walk: components
  // by index (new ones at the end are seen), children from a snapshot.
  for (size_t i = 0; i < root->components_.size(); ++i)
    SyncComponent(root->components_[i].get());
  if (root->children_.empty())
    return;
  std::vector<Ref<Node>> children;
  children.reserve(root->children_.size());
  for (auto& c : root->children_)
    children.emplace_back(c.get());
  for (auto& c : children)
    if (Node* n = c.get())
      Sync(n);
}

// Components are disabled at once, but the node stays in memory until FlushDestroys, so code
// running on it can finish. The two roots are refused.
void World::QueueDestroy(Node* node) {
  if (!node || node == sceneRoot_.get() || node == persistentRoot_.get())
    return;
  node->destroying_ = true;
  Sync(node);
  destroyQueue_.push_back(node);
}

void World::DestroyNow(std::unique_ptr<Node> node) {
  if (!node)
    return;
  // Children first, so a parent's OnDestroy still sees a consistent (if emptying) tree.
  while (!node->children_.empty()) {
    std::unique_ptr<Node> child = std::move(node->children_.back());
    node->children_.pop_back();
    child->destroying_ = true;
    DestroyNow(std::move(child));
  }
  // Every component on the node is disabled before the first OnDestroy runs, so none is still
  // enabled while its siblings are being destroyed.
  for (auto& c : node->components_) {
    if (c->enabledState_) {
      c->enabledState_ = false;
      sequences_.StopAll(c.get());
      c->OnDisable();
    }
  }
  for (auto& c : node->components_) {
    // A component that never awoke gets no OnDestroy.
    if (c->awoken_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
    c->destroyed_ = true;
    sequences_.StopAll(c.get());
  }
  node.reset();
}

void World::ClearScene() {
  DestroyNow(std::move(sceneRoot_));
  sceneRoot_ = std::make_unique<Node>(this, "");
}

void World::FlushDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Node>> queue;
    // OnDestroy may queue more nodes; they land in the emptied queue and the outer loop takes
    // them. A reference is null if its node already went, for instance with a queued parent.
    queue.swap(destroyQueue_);
    for (auto& ref : queue) {
      Node* n = ref.get();
      if (!n)
        continue;
      DestroyNow(n->Detach());
    }
  }
}

void World::RegisterCamera(Camera* c, bool on) {
  // Erasing first prevents duplicates and moves a re-registered camera to the back, so MainCamera
  // returns the one registered longest.
  std::erase(cameras_, c);
  if (on)
    cameras_.push_back(c);
}

void World::RegisterAnimator(Animator* a, bool on) {
  std::erase(animators_, a);
  if (on)
    animators_.push_back(a);
}

Camera* World::MainCamera() const {
  return cameras_.empty() ? nullptr : cameras_.front();
}

namespace {
struct Viewport {
  float x, y, w, h;  // pixels, top-left origin
};
Viewport ViewportOf(const World& w) {
  const float sw = static_cast<float>(w.GetDevice().ScreenWidth());
  const float sh = static_cast<float>(w.GetDevice().ScreenHeight());
  Rect r{0, 0, 1, 1};
  if (Camera* c = w.MainCamera())
    r = c->rect;
  // The camera rect counts y from the bottom while pixels count from the top: y 0 and height 0.5
  // on a 1080 px screen give a top of 540.
  return {r.x * sw, (1 - r.y - r.height) * sh, r.width * sw, r.height * sh};
}
}  // namespace

// Design space has its origin at the viewport's centre with y up, so the viewport's top left
// corner maps to (-kDesignWidth / 2, kDesignHeight / 2).
Vec2 World::ScreenToDesign(Vec2 s) const {
  const Viewport v = ViewportOf(*this);
  if (v.w <= 0 || v.h <= 0)
    return {};
  return {(s.x - v.x) / v.w * kDesignWidth - kDesignWidth / 2,
          kDesignHeight / 2 - (s.y - v.y) / v.h * kDesignHeight};
}

Vec2 World::DesignToScreen(Vec2 d) const {
  const Viewport v = ViewportOf(*this);
  return {v.x + (d.x + kDesignWidth / 2) / kDesignWidth * v.w,
          v.y + (kDesignHeight / 2 - d.y) / kDesignHeight * v.h};
}

void World::SetFonts(std::unique_ptr<FontMetrics> fonts) {
  fonts_ = fonts ? std::move(fonts) : std::make_unique<EstimatedFontMetrics>();
}

// The smaller ratio makes the whole design area fit the viewport.
float World::PixelScale() const {
  const Viewport v = ViewportOf(*this);
  return std::min(v.w / kDesignWidth, v.h / kDesignHeight);
}

std::vector<Node*> World::DrawRoots() const {
  std::vector<Node*> roots;
  for (const Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
    if (!root)
      continue;
    for (size_t i = 0; i < root->ChildCount(); ++i)
      roots.push_back(root->Child(i));
  }
  // The stable sort keeps scene nodes below persistent ones in the list when their sortOrder is
  // equal.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Node* a, const Node* b) { return a->sortOrder < b->sortOrder; });
  return roots;
}

void World::Frame(float deltaTime, double realTime) {
  World* saved = g_current;
  g_current = this;
  // A negative step becomes 0 and a long stall is capped, so game time can fall behind realTime.
  time_.deltaTime = std::clamp(deltaTime, 0.0f, time_.maximumDeltaTime);
  time_.time += time_.deltaTime;
  time_.realTime = realTime;
  ++time_.frameCount;

  // Background results first, so this frame's updates already see them.
  if (settings_)
    settings_->Poll();
  mainThread_->Drain();

  input_.Process();

  updateScratch_.clear();
  CollectEnabled(persistentRoot_.get(), updateScratch_);
  CollectEnabled(sceneRoot_.get(), updateScratch_);
  tokenScratch_.clear();
  // Tokens match updateScratch_ by index and must be checked before the pointer is used, as an
  // earlier callback may have destroyed the component. Components enabled after this point wait
  // for the next frame.
  for (Component* c : updateScratch_)
    tokenScratch_.push_back(c->LifeToken());
  for (size_t i = 0; i < updateScratch_.size(); ++i) {
    Component* c = updateScratch_[i];
    if (tokenScratch_[i].expired() || !c->enabledState_ || c->started_)
      continue;
    c->started_ = true;
    c->Start();
  }
  for (size_t i = 0; i < updateScratch_.size(); ++i) {
    Component* c = updateScratch_[i];
    if (tokenScratch_[i].expired() || !c->enabledState_)
      continue;
    c->Update(time_.deltaTime);
  }

  sequences_.Tick(time_.frameCount, time_.time, time_.realTime);

  {
    // Copied because Advance may lead to animators being registered or removed.
    std::vector<Animator*> animators = animators_;
    std::vector<std::weak_ptr<void>> tokens;
    tokens.reserve(animators.size());
    for (Animator* a : animators)
      tokens.push_back(a->LifeToken());
    for (size_t i = 0; i < animators.size(); ++i) {
      if (tokens[i].expired() || !animators[i]->IsActiveAndEnabled())
        continue;
      animators[i]->Advance(time_.deltaTime);
    }
  }

  device_.Reap();
  FlushDestroys();
  if (scenes_.HasPending()) {
    scenes_.ApplyPending();
    // Applying a scene change can queue further nodes, which should not last into the next frame.
    FlushDestroys();
  }
  g_current = saved ? saved : this;
}

}  // namespace pairpath::engine
