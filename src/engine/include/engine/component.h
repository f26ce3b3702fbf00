#pragma once

#include "engine/node.h"
#include "engine/object.h"
#include "engine/sequence.h"

namespace pairpath::engine {

// Behaviour attached to a node. The world calls Awake once and OnEnable when the node first becomes
// active in the hierarchy, OnDisable when it stops being so, Start before the first Update, and
// OnDestroy when the node goes away. A scene or template is built completely before any of these
// run, so they see the fields their builder set.
class Component : public Object {
 public:
  ~Component() override;

  Node* node() const { return node_; }
  World& world() const { return node_->GetWorld(); }
  template <class T>
  T* Get() const {
    return node_->Get<T>();
  }

  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabledState_; }

  // Runs the sequence at once up to its first wait. Sequences stop when this component is
  // disabled, its node deactivated or destroyed.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle& handle);
  void StopAllSequences();
  bool IsRunning(const SequenceHandle& handle) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update(float /*deltaTime*/) {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace pairpath::engine
