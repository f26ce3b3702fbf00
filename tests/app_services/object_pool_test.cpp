/*
 * Checks that the pool hands out inactive instances before making new ones. Its factory counts
 * each instance made, so reuse shows as an unchanged count.
 */
#include <gtest/gtest.h>

#include "engine/component.h"
#include "game_views/object_pool.h"
#include "platform/headless_app.h"

namespace pairpath {
namespace {

struct Entry : engine::Component {};

class ObjectPoolTest : public ::testing::Test {
 protected:
  platform::HeadlessApp app;
  engine::Node* content = nullptr;
  int made = 0;
  // Declared last, so it is destroyed before the app that owns the nodes.
  std::unique_ptr<ObjectPool<Entry>> pool;
  void SetUp() override {
    content = app.World().SceneRoot()->AddChild("Content");
    pool = std::make_unique<ObjectPool<Entry>>(
        [this](engine::Node* parent) {
          ++made;
          engine::Node* n = parent->AddChild("Entry");
          // Deliberately off the defaults, so that the reset to (0, 0) and scale 1 by GetObject
          // can be seen.
          n->localPosition = {5, 5};
          n->localScale = {3, 3};
          return n->Add<Entry>();
        },
        content);
  }
};

TEST_F(ObjectPoolTest, NewInstancesAreMadeOnlyWhenNoneIsFree) {
  Entry* a = pool->GetObject();
  Entry* b = pool->GetObject();
  EXPECT_NE(a, b);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(a->node()->Parent(), content);
  EXPECT_EQ(a->node()->localPosition, engine::Vec2(0, 0));
  EXPECT_EQ(a->node()->localScale, engine::Vec2(1, 1));
  // Deactivating the node is all it takes to give an instance back.
  a->node()->SetActive(false);
  EXPECT_EQ(pool->GetObject(), a) << "a free one is reused";
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pool->ActiveObjeList(), (std::vector<Entry*>{a, b}));
}

TEST_F(ObjectPoolTest, ClearThenGetReturnsTheFirstInstanceAgain) {
  Entry* a = pool->GetObject();
  pool->GetObject();
  pool->Clear();
  EXPECT_TRUE(pool->ActiveObjeList().empty());
  EXPECT_EQ(pool->poolObjList.size(), 2u) << "all stay in the pool";
  EXPECT_EQ(pool->GetObject(), a);
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedFromOutsideIsDropped) {
  Entry* a = pool->GetObject();
  Entry* b = pool->GetObject();
  b->node()->SetActive(false);
  a->node()->Destroy();
  // The step lets the destruction take effect before the pool is asked again.
  app.Step(1);
  EXPECT_EQ(pool->GetObject(), b);
  EXPECT_EQ(pool->poolObjList.size(), 1u);
  // With a gone and b in use again nothing is free, so a third instance is made.
  Entry* c = pool->GetObject();
  EXPECT_NE(c, b);
  EXPECT_EQ(made, 3);
}

}  // namespace
}  // namespace pairpath
