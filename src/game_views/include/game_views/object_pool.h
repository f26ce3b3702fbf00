/*
 * Lends out instances of a template and tracks their use by the node's active flag alone.
 * GetObject switches one on, and switching its node off, singly or through Clear, gives it back. A
 * holder must therefore drop its pointer once the node is inactive, since a later GetObject may
 * hand out the same instance.
 */
#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/template.h"

namespace pairpath {

// Instances of one template under one parent, made on demand and reused: an inactive instance is
// free.
template <class T>
class ObjectPool {
 public:
  ObjectPool(engine::Template<T> itemTemplate, engine::Node* content)
      : itemTemplate(std::move(itemTemplate)), content(content) {}

  engine::Template<T> itemTemplate;
  engine::Node* content;
  std::vector<engine::Ref<T>> poolObjList;

  // The instances in use, in pool order.
  std::vector<T*> ActiveObjeList() const {
    std::vector<T*> out;
    for (auto& r : poolObjList)
      if (T* t = r.get(); t && t->node()->ActiveSelf())
        out.push_back(t);
    return out;
  }

  void Clear() {
    for (auto& r : poolObjList)
      if (T* t = r.get(); t && t->node()->ActiveSelf())
        t->node()->SetActive(false);
  }

  T* GetObject() {
    for (size_t i = 0; i < poolObjList.size();) {
      T* t = poolObjList[i].get();
      if (!t || t->node()->IsDestroying()) {
        // The index stays put after an erase, because the next entry has moved into this slot.
        poolObjList.erase(poolObjList.begin() + static_cast<long>(i));
        continue;
      }
      if (!t->node()->ActiveSelf()) {
        // A reused instance keeps the position and scale it last had; only a newly made one is
        // reset below.
        t->node()->SetActive(true);
        return t;
      }
      ++i;
    }
    T* made = engine::Instantiate(itemTemplate, content);
    if (!made)
      return nullptr;
    engine::Node* n = made->node();
    n->SetParent(content);
    n->localScale = {1, 1};
    n->localPosition = {0, 0};
    n->SetActive(true);
    poolObjList.emplace_back(made);
    return made;
  }
};

}  // namespace pairpath
