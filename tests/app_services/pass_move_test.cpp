/*
 * Checks movers that ease along a path of world points, then hide and call back. SetUp takes a
 * picture, a start, the targets and a callback, and uses a free node or makes one through
 * nodeTemplate. The fixed step of 1/30 s lets positions be worked out by hand.
 */
#include <gtest/gtest.h>

#include "game_views/pass_move_manager.h"
#include "platform/headless_app.h"

namespace pairpath {
namespace {

using engine::Vec2;

class PassMoveTest : public ::testing::Test {
 protected:
  platform::HeadlessApp app{1.0f / 30};
  PassMoveManager* manager = nullptr;
  int made = 0;
  void SetUp() override {
    engine::Node* n = app.World().SceneRoot()->AddChild("Movers");
    n->localPosition = {100, 0};  // the manager's own place does not shift world points
    manager = n->Add<PassMoveManager>();
    manager->nodeTemplate = [this](engine::Node* parent) {
      ++made;
      engine::Node* m = parent->AddChild("Mover");
      auto* node = m->Add<PassMoveNode>();
      node->image = m->Add<engine::Image>();
      return node;
    };
  }
  PassMoveNode* Node(size_t i) { return manager->nodeList.at(i).get(); }
};

TEST_F(PassMoveTest, OnePointPathEasesThereWaitsThenFinishes) {
  int done = 0;
  EXPECT_EQ(PassMoveManager::Instance, manager);
  manager->SetUp(nullptr, {0, 0}, {{0, 2}}, [&] { ++done; });
  PassMoveNode* n = Node(0);
  EXPECT_FLOAT_EQ(n->distanceLe, 5) << "clamped from 2";
  int frames = 0;
  // The cap of 300 frames, ten seconds, turns a movement that never ends into a failure instead of
  // a hang.
  while (done == 0 && frames < 300) {
    app.Step(1);
    ++frames;
  }
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(n->node()->ActiveSelf());
  EXPECT_LE(engine::Distance(n->node()->WorldPosition(), {0, 2}), 0.1f);
  // The wait at the end lasts at least 0.1 s; the tolerance covers float rounding.
  EXPECT_GE(n->endWait, 0.1f - 1e-4);
  app.Step(30);
  EXPECT_EQ(done, 1) << "the callback runs once";
}

TEST_F(PassMoveTest, EachFrameCoversAShareOfTheWayLeft) {
  manager->SetUp(nullptr, {0, 0}, {{20, 0}}, nullptr);
  PassMoveNode* n = Node(0);
  EXPECT_FLOAT_EQ(n->distanceLe, 13) << "clamped from 20";
  app.Step(1);
  // The share is 1/30 × 1.5 × 13 = 0.65 and stays fixed along the way: 20 units give 13 after one
  // frame, then 13 + 7 × 0.65 = 17.55.
  const float k = (1.0f / 30) * 1.5f * 13;
  EXPECT_NEAR(n->node()->WorldPosition().x, 20 * k, 1e-3);
  app.Step(1);
  EXPECT_NEAR(n->node()->WorldPosition().x, 20 * k + (20 - 20 * k) * k, 1e-3);
}

TEST_F(PassMoveTest, TargetsAdvanceThroughThePath) {
  bool done = false;
  manager->SetUp(nullptr, {0, 0}, {{0, 10}, {10, 10}, {10, 0}}, [&] { done = true; });
  PassMoveNode* n = Node(0);
  int seen = 0;
  for (int i = 0; i < 600 && !done; ++i) {
    app.Step(1);
    // Indexes count from 0, so a highest value of 2 means the third target was reached for and
    // never passed.
    seen = std::max(seen, n->posiTargetIndex);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(seen, 2);
}

TEST_F(PassMoveTest, NodesAreReusedInListOrder) {
  int done = 0;
  manager->SetUp(nullptr, {0, 0}, {{1, 0}}, [&] { ++done; });
  // The first movement is still running, so its node is not free and a second one is made.
  manager->SetUp(nullptr, {0, 0}, {{0, 1}}, [&] { ++done; });
  EXPECT_EQ(made, 2);
  app.Advance(3);
  EXPECT_EQ(done, 2);
  manager->SetUp(nullptr, {5, 5}, {{6, 5}}, [&] { ++done; });
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(Node(0)->node()->ActiveSelf()) << "the first node again";
  EXPECT_FALSE(Node(1)->node()->ActiveSelf());
  // Its first run left the wait at about 0.1 s or more; kept, that would cut the next wait short.
  EXPECT_FLOAT_EQ(Node(0)->endWait, 0) << "a reused node waits afresh";
}

TEST_F(PassMoveTest, DeleteStopsMovementsWithoutTheirCallbacks) {
  int done = 0;
  manager->SetUp(nullptr, {0, 0}, {{30, 0}}, [&] { ++done; });
  // Still under way: two frames at a share of 0.65 leave 30 × 0.35 × 0.35, about 3.7 units.
  app.Step(2);
  manager->Delete();
  EXPECT_FALSE(Node(0)->node()->ActiveSelf());
  // Time enough for the movement to have ended and called back, had it not been stopped.
  app.Advance(2);
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace pairpath
