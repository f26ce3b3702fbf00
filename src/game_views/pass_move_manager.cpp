/*
 * Sends pictures along lists of points with nodes that are switched off on arrival and used again.
 * The manager's SetUp finds or makes an inactive node and places it at the start; the node's own
 * SetUp then stores the path and activates it. From there the node's Update does the moving and
 * runs the callback at the end.
 */
#include "game_views/pass_move_manager.h"

#include <algorithm>

namespace pairpath {

PassMoveManager* PassMoveManager::Instance = nullptr;

void PassMoveManager::Awake() {
  Instance = this;
}

// Clears the pointer only if it is still this one, so a manager that woke later stays registered.
void PassMoveManager::OnDestroy() {
  if (Instance == this)
    Instance = nullptr;
}

void PassMoveManager::SetUp(engine::PictureRef sprite, engine::Vec2 start,
                            std::vector<engine::Vec2> posi, std::function<void()> action) {
  // An empty path ends here without running the callback; the node's SetUp needs a last point.
  if (posi.empty())
    return;
  PassMoveNode* node = nullptr;
  // Dead references go first, so the loop can use each entry without a test.
  std::erase_if(nodeList, [](const engine::Ref<PassMoveNode>& r) { return !r; });
  for (auto& r : nodeList) {
    if (!r->node()->ActiveSelf()) {
      node = r.get();
      break;
    }
  }
  if (!node) {
    if (!nodeTemplate)
      return;
    node = engine::Instantiate(nodeTemplate, this->node());
    if (!node)
      return;
    node->node()->SetActive(false);
    nodeList.emplace_back(node);
  }
  engine::Node* n = node->node();
  n->SetParent(this->node());
  n->localScale = {1, 1};
  n->SetWorldPosition(start);
  node->SetUp(this, std::move(sprite), std::move(action), std::move(posi));
}

void PassMoveManager::Delete() {
  for (auto& r : nodeList)
    if (r && r->node()->ActiveSelf())
      r->Delete();
}

void PassMoveNode::SetUp(PassMoveManager* owner, engine::PictureRef sprite,
                         std::function<void()> onFinish, std::vector<engine::Vec2> path) {
  if (image)
    image->picture = std::move(sprite);
  finish = std::move(onFinish);
  manager = owner;
  posi = std::move(path);
  posiTargetIndex = 0;
  // A reused node starts its wait at the last point afresh.
  endWait = 0;
  // The start must already be set, as the length is measured from it. A distance of 2 counts as 5
  // and one of 40 as 13, which bounds the pace.
  distanceLe = std::clamp(engine::Distance(node()->WorldPosition(), posi.back()), 5.0f, 13.0f);
  node()->SetActive(true);
}

// The stored callback is not run; it stays until the next SetUp replaces it.
void PassMoveNode::Delete() {
  node()->SetActive(false);
}

void PassMoveNode::Update(float dt) {
  if (posi.empty())
    return;
  const engine::Vec2 target = posi[static_cast<size_t>(posiTargetIndex)];
  // With dt 0.02, speed 1.5 and distanceLe 10 the node covers 0.3 of the way left. The cap at 1
  // prevents overshooting after a long frame.
  const float k = std::min(1.0f, dt * speed * distanceLe);
  const engine::Vec2 now = engine::Lerp(node()->WorldPosition(), target, k);
  node()->SetWorldPosition(now);
  if (engine::Distance(now, target) > minDistance)
    return;
  if (posiTargetIndex + 1 < static_cast<int>(posi.size())) {
    ++posiTargetIndex;
    return;
  }
  endWait += dt;
  if (endWait >= endWaitMax) {
    // The callback is moved out and the node switched off before the call, because the callback
    // may start a new movement that takes this very node.
    auto done = std::move(finish);
    finish = nullptr;
    node()->SetActive(false);
    if (done)
      done();
  }
}

}  // namespace pairpath
