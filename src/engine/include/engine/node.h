#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace pairpath::engine {

class Component;
class World;

// What an Animator writes each frame; it combines with the node's own values, so layout code and
// animation never overwrite each other.
struct Pose {
  Vec2 offset;
  Vec2 scale{1, 1};
  float rotation = 0;
  float alpha = 1;
  Color tint = Color::White();
};

// A named object of the scene tree. Positions are in design units (see world.h), y up, relative to
// the parent; children draw in order, later ones on top.
class Node : public Object {
 public:
  Node(World* world, std::string name);
  ~Node() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& GetWorld() const { return *world_; }

  // Tree.
  Node* Parent() const { return parent_; }
  Node* AddChild(std::string name);
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t i) const { return children_[i].get(); }
  // Path of names separated by '/', relative to this node; inactive nodes are found too.
  Node* Find(std::string_view path) const;
  // Names from the root down, e.g. "Canvas/Panel/Start".
  std::string Path() const;
  void SetParent(Node* parent, bool keepWorldPosition = false);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsDescendantOf(const Node* other) const;

  // Activity.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Transform.
  Vec2 localPosition;
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees, counter-clockwise
  Vec2 size{100, 100};      // extent of pictures, texts and the touch area, centred on the position
  Pose pose;
  // Only for children of a root: larger values draw above the whole rest of the scene.
  int sortOrder = 0;

  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 p);

  // Components.
  template <class T, class... Args>
  T* Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()))
        return t;
    return nullptr;
  }
  template <class T>
  T* GetInChildren() const;  // this node first, then depth-first
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Removed at the end of the frame, with its whole subtree.
  void Destroy();
  bool IsDestroying() const { return destroying_; }
  // Moves the node under the root of nodes that outlive scene loads.
  void DontDestroyOnLoad();

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c);
  std::unique_ptr<Node> Detach();

  World* world_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroying_ = false;
};

template <class T>
T* Node::GetInChildren() const {
  if (auto* t = Get<T>())
    return t;
  for (auto& c : children_)
    if (auto* t = c->GetInChildren<T>())
      return t;
  return nullptr;
}

}  // namespace pairpath::engine
