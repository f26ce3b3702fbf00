/*
 * Runs an Animator on a node in a headless app and reads back the node's pose, the current state
 * and the end calls. Time moves only through app.Step, at 0.05 s a frame, so positions can be
 * worked out from frame counts. The cases cover plain playing, blending, interruption, looping and
 * deactivation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "platform/headless_app.h"

namespace pairpath::engine {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  platform::HeadlessApp app{0.05f};
  Node* node = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> ended;

  void SetUp() override {
    node = app.World().SceneRoot()->AddChild("Tile");
    anim = node->Add<Animator>();
    Clip idle;
    idle.length = 1;
    idle.loop = true;
    anim->AddState("Idle", idle);
    for (const char* name : {"Up", "Down"}) {
      Clip c;
      c.length = 0.5f;
      // Up and Down move in opposite directions, so a blended offset shows how much of each is in
      // it.
      const float to = std::string(name) == "Up" ? 100.0f : -100.0f;
      c.Add(AnimProp::OffsetY, {{0, 0}, {0.5f, to}});
      // The name is captured as a pointer, which stays valid because it points to a string
      // literal.
      c.AtEnd([this, name] { ended.push_back(name); });
      anim->AddState(name, c);
    }
    app.Step(1);
  }
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndMovesThePose) {
  EXPECT_EQ(anim->CurrentState(), "Idle");
  anim->Play("Up");
  app.Step(5);  // 0.25 s of 0.5
  EXPECT_NEAR(node->pose.offset.y, 50, 1e-3);
  app.Step(10);
  EXPECT_NEAR(node->pose.offset.y, 100, 1e-3);
  EXPECT_EQ(ended, (std::vector<std::string>{"Up"})) << "the end call runs once";
}

TEST_F(AnimatorTest, CrossFadeBlendsOverAShareOfTheNewStatesLength) {
  anim->Play("Up");
  app.Step(10);                   // Up held at 100
  anim->CrossFade("Down", 0.5f);  // 0.25 s of blending
  app.Step(1);                    // 0.05 s in: Up still 100, Down at -10, weight 0.2
  EXPECT_NEAR(node->pose.offset.y, 0.8f * 100 + 0.2f * -10, 1e-2);
  // Five frames make 0.25 s, half of Down's length, so its own curve stands at -50.
  app.Step(4);  // blend over: pure Down at 0.25 s
  EXPECT_NEAR(node->pose.offset.y, -50, 1e-2);
  EXPECT_FALSE(anim->InTransition());
}

TEST_F(AnimatorTest, AnInterruptedStateNeverCallsItsEnd) {
  anim->CrossFade("Up", 0.35f);
  // Up is left halfway, at 0.25 s of 0.5. The 30 frames that follow are 1.5 s, ample time for a
  // late end call to show.
  app.Step(5);
  anim->CrossFade("Down", 0.35f);
  app.Step(30);
  EXPECT_EQ(ended, (std::vector<std::string>{"Down"}));
}

TEST_F(AnimatorTest, TheEndCallMayStartTheNextState) {
  Clip c;
  c.length = 0.1f;
  // The callback changes state while the Animator is finishing the old one. Hop takes 0.1 s and
  // Down 0.5 s, so both end within the 1 s stepped.
  c.AtEnd([this] { anim->CrossFade("Down", 0); });
  anim->AddState("Hop", c);
  anim->Play("Hop");
  app.Step(20);
  EXPECT_EQ(anim->CurrentState(), "Down");
  EXPECT_EQ(ended, (std::vector<std::string>{"Down"}));
}

TEST_F(AnimatorTest, LoopingEventsFireEveryRound) {
  int beats = 0;
  Clip c;
  c.length = 0.2f;
  c.loop = true;
  c.At(0.1f, [&] { ++beats; });
  anim->AddState("Pulse", c);
  anim->Play("Pulse");
  // The event falls at 0.1, 0.3, 0.5, 0.7 and 0.9 s.
  app.Step(20);  // 1 s = five rounds
  EXPECT_EQ(beats, 5);
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultState) {
  anim->Play("Up");
  app.Step(3);
  node->SetActive(false);
  app.Step(1);
  node->SetActive(true);
  // Read with no frame in between, so the restart has to happen inside SetActive.
  EXPECT_EQ(anim->CurrentState(), "Idle");
  // Up had 0.35 s left, and one second passes here.
  app.Step(20);
  EXPECT_TRUE(ended.empty()) << "the state left by deactivation does not finish later";
}

}  // namespace
}  // namespace pairpath::engine
