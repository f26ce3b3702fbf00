/*
 * Implements the scene tree: a parent owns its children, and positions, scales and active states
 * combine along the parent chain. Changes to the tree or to the active flag are handed to the
 * world through Sync, which looks after component lifecycles. Destroying is queued with the world
 * rather than done on the spot.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/world.h"

namespace pairpath::engine {

Node::Node(World* world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(world_, std::move(name));
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  return raw;
}

// Empty parts are skipped, so "a//b" equals "a/b", and an empty path gives this node. The first
// child with a matching name is taken; a later sibling of the same name is not tried if the rest
// of the path fails.
Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty())
      continue;
    const Node* next = nullptr;
    for (auto& c : at->children_) {
      if (!c->destroying_ && c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (!next)
      return nullptr;
    at = next;
  }
  return const_cast<Node*>(at);
}

// The root's name is left out, so the result can be given to Find on the root.
std::string Node::Path() const {
  if (!parent_)
    return {};
  std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

bool Node::IsDescendantOf(const Node* other) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == other)
      return true;
  return false;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_)
      return false;
  return true;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active)
    return;
  activeSelf_ = active;
  world_->Sync(this);
}

// Hands ownership to the caller, who must keep the result or the node is deleted. A root gives
// null.
std::unique_ptr<Node> Node::Detach() {
  if (!parent_)
    return nullptr;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  sib.erase(it);
  parent_ = nullptr;
  return self;
}

void Node::SetParent(Node* parent, bool keepWorldPosition) {
  // Moving a node under itself or its own descendant would cut the subtree off in a cycle.
  if (!parent || parent == parent_ || parent->IsDescendantOf(this))
    return;
  // Taken before detaching, while the old ancestors still count.
  const Affine world = WorldMatrix();
  std::unique_ptr<Node> self = Detach();
  if (!self)
    return;
  parent_ = parent;
  parent->children_.push_back(std::move(self));
  if (keepWorldPosition) {
    const Affine local = parent->WorldMatrix().Inverse() * world;
    localPosition = local.Translation();
    localRotation = local.RotationDegrees();
    localScale = {local.ScaleX(), local.ScaleY()};
  }
  world_->Sync(this);
}

int Node::SiblingIndex() const {
  if (!parent_)
    return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this)
      return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_)
    return;
  auto& sib = parent_->children_;
  const int from = SiblingIndex();
  // The upper bound is also the list's length once the node is taken out. In A, B, C, moving A to
  // 2 leaves B, C and inserts at the end.
  const int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (from == to)
    return;
  std::unique_ptr<Node> self = std::move(sib[from]);
  sib.erase(sib.begin() + from);
  sib.insert(sib.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
  // Any index past the end is clamped to the last place.
  SetSiblingIndex(1 << 30);
}
Affine Node::LocalMatrix() const {
  const Vec2 s{localScale.x * pose.scale.x, localScale.y * pose.scale.y};
  return Affine::Trs(localPosition + pose.offset, localRotation + pose.rotation, s);
}

Affine Node::WorldMatrix() const {
  Affine m = LocalMatrix();
  for (const Node* n = parent_; n; n = n->parent_)
    m = n->LocalMatrix() * m;
  return m;
}

// The node's own pose is not included, while those of its ancestors are.
Vec2 Node::WorldPosition() const {
  if (!parent_)
    return localPosition;
  return parent_->WorldMatrix().Apply(localPosition);
}

void Node::SetWorldPosition(Vec2 p) {
  localPosition = parent_ ? parent_->WorldMatrix().Inverse().Apply(p) : p;
}

void Node::Attach(std::unique_ptr<Component> c) {
  c->node_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->SyncComponent(raw);
}

void Node::Destroy() {
  if (destroying_)
    return;
  world_->QueueDestroy(this);
}

void Node::DontDestroyOnLoad() {
  // This moves the node itself with its subtree, not its top-level ancestor.
  Node* root = world_->PersistentRoot();
  if (parent_ != root)
    SetParent(root, true);
}

}  // namespace pairpath::engine
