#pragma once

#include <functional>
#include <type_traits>

#include "engine/node.h"
#include "engine/world.h"

namespace pairpath::engine {

// A template builds a subtree under a parent and returns its main component.
template <class T>
using Template = std::function<T*(Node* parent)>;

// Makes an instance of the template; its components wake once it is complete.
template <class T>
T* Instantiate(const Template<T>& tmpl, Node* parent) {
  World& w = parent->GetWorld();
  w.BeginBuild();
  T* made = tmpl(parent);
  if constexpr (std::is_same_v<T, Node>) {
    w.EndBuild(made ? made : parent);
  } else {
    w.EndBuild(made ? made->node() : parent);
  }
  return made;
}

}  // namespace pairpath::engine
