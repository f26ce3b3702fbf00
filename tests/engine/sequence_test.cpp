/*
 * Checks coroutines that run over several frames on behalf of a component. StartSequence runs the
 * body at once up to its first wait, and later steps of the app resume it when that wait is over.
 * Recorder notes the frame number at each mark, so a test can compare exactly when each part ran.
 * The fixture has already stepped once, so sequences started in its app begin in frame 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/sequence.h"
#include "platform/headless_app.h"

namespace pairpath::engine {
namespace {

// Records the frame in which each step of a sequence ran.
struct Recorder : Component {
  std::vector<int64_t> frames;
  void Mark() { frames.push_back(world().GetTime().frameCount); }
};

class SequenceTest : public ::testing::Test {
 protected:
  platform::HeadlessApp app{1.0f / 30};
  Recorder* rec = nullptr;
  void SetUp() override {
    app.World().SceneRoot()->AddChild("Owner")->Add<Recorder>();
    rec = app.World().Find("Owner")->Get<Recorder>();
    app.Step(1);  // frame 1
  }
};

Sequence WaitSeconds(Recorder* r, float s) {
  r->Mark();
  co_await Wait(s);
  r->Mark();
}

TEST_F(SequenceTest, WaitResumesInTheFirstFrameAtOrPastTheMoment) {
  struct Case {
    float seconds;
    int64_t resumeFrame;  // started in frame 1, at time 1/30
  };
  // Starting at 1/30 s, a wait of 0.05 s ends at 0.083 s; frame 2 is at 0.067 s and frame 3 at 0.1
  // s, so it resumes in frame 3. A wait of zero still gives up the current frame.
  const Case cases[] = {{0.0f, 2}, {1.0f / 30, 2}, {0.05f, 3}, {0.1f, 4}, {1.0f, 31}};
  for (const Case& c : cases) {
    // A new app for each case, so frame numbers start over and the expected values hold.
    platform::HeadlessApp fresh{1.0f / 30};
    auto* r = fresh.World().SceneRoot()->AddChild("Owner")->Add<Recorder>();
    fresh.Step(1);
    r->StartSequence(WaitSeconds(r, c.seconds));
    fresh.Step(40);
    ASSERT_EQ(r->frames.size(), 2u) << c.seconds;
    EXPECT_EQ(r->frames[0], 1) << "runs at once up to its first wait";
    EXPECT_EQ(r->frames[1], c.resumeFrame) << c.seconds;
  }
}

// Marks n + 1 times: once before each wait and once after the last, so n = 3 started in frame 1
// gives 1, 2, 3, 4.
Sequence Frames(Recorder* r, int n) {
  for (int i = 0; i < n; ++i) {
    r->Mark();
    co_await NextFrame();
  }
  r->Mark();
}

TEST_F(SequenceTest, NextFrameResumesEveryFrame) {
  rec->StartSequence(Frames(rec, 3));
  app.Step(5);
  EXPECT_EQ(rec->frames, (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST_F(SequenceTest, WaitWhileChecksFromTheNextFrame) {
  bool hold = true;
  // A coroutine copies its parameters into its frame but not a lambda's captures, so everything
  // the body needs is passed as an argument.
  auto seq = [](Recorder* r, bool* hold) -> Sequence {
    co_await WaitWhile([hold] { return *hold; });
    r->Mark();
  };
  rec->StartSequence(seq(rec, &hold));
  app.Step(3);
  EXPECT_TRUE(rec->frames.empty());
  hold = false;
  app.Step(1);
  // The condition held in frames 2, 3 and 4 and was cleared before frame 5.
  EXPECT_EQ(rec->frames, (std::vector<int64_t>{5}));
}

TEST_F(SequenceTest, RealMillisecondsFollowTheDriverClock) {
  auto seq = [](Recorder* r) -> Sequence {
    co_await WaitRealMs(100);
    r->Mark();
  };
  rec->StartSequence(seq(rec));
  // Two frames are 67 ms, short of the wait. The test then goes straight to four, so it does not
  // depend on rounding at exactly 100 ms.
  app.Step(2);
  EXPECT_TRUE(rec->frames.empty());
  app.Step(2);  // 4 frames of 1/30 s = 133 ms after the start
  EXPECT_EQ(rec->frames.size(), 1u);
}

TEST_F(SequenceTest, StopOneLeavesTheOthersRunning) {
  SequenceHandle a = rec->StartSequence(Frames(rec, 100));
  auto* other = app.World().SceneRoot()->AddChild("Other")->Add<Recorder>();
  app.Step(1);
  other->StartSequence(Frames(other, 100));
  rec->StopSequence(a);
  EXPECT_FALSE(a.Valid());
  const size_t before = rec->frames.size();
  app.Step(3);
  EXPECT_EQ(rec->frames.size(), before);
  // One mark at the start in frame 2 and one in each of the three frames after it.
  EXPECT_EQ(other->frames.size(), 4u);
}

TEST_F(SequenceTest, StopAllStopsOnlyTheOwnersSequences) {
  rec->StartSequence(Frames(rec, 100));
  rec->StartSequence(Frames(rec, 100));
  auto* other = app.World().SceneRoot()->AddChild("Other")->Add<Recorder>();
  other->StartSequence(Frames(other, 100));
  EXPECT_EQ(app.World().Sequences().Count(), 3u);
  rec->StopAllSequences();
  EXPECT_EQ(app.World().Sequences().Count(), 1u);
}

TEST_F(SequenceTest, OwnerDestroyedOrDeactivatedStopsItsSequences) {
  for (bool destroy : {true, false}) {
    platform::HeadlessApp fresh;
    Node* n = fresh.World().SceneRoot()->AddChild("Owner");
    auto* r = n->Add<Recorder>();
    fresh.Step(1);
    r->StartSequence(Frames(r, 100));
    if (destroy)
      n->Destroy();
    else
      n->SetActive(false);
    fresh.Step(3);
    EXPECT_EQ(fresh.World().Sequences().Count(), 0u) << destroy;
    // After Destroy the recorder is gone with its node, so its frames may be read only in the
    // deactivated case. There it holds just the mark made at the start.
    if (!destroy) {
      EXPECT_EQ(r->frames.size(), 1u);
    }
  }
}

TEST_F(SequenceTest, ChildSequenceRunsToItsEndBeforeTheParentGoesOn) {
  auto parent = [](Recorder* r) -> Sequence {
    co_await Frames(r, 2);
    // No frame has the number -1, so it shows where the parent went on: after the child's last
    // mark.
    r->frames.push_back(-1);
  };
  rec->StartSequence(parent(rec));
  app.Step(4);
  EXPECT_EQ(rec->frames, (std::vector<int64_t>{1, 2, 3, -1}));
}

TEST_F(SequenceTest, AnErrorStopsTheSequenceWithALogLine) {
  auto failing = [](Recorder* r) -> Sequence {
    co_await NextFrame();
    r->Mark();
    throw std::runtime_error("broken step");
  };
  Log::ClearRecent();
  SequenceHandle h = rec->StartSequence(failing(rec));
  // The exception is thrown inside this call but does not leave it; the sequence ends and the
  // message goes to the log.
  app.Step(2);
  EXPECT_FALSE(rec->IsRunning(h));
  EXPECT_TRUE(Log::Contains("broken step"));
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
  SequenceHandle self;
  auto seq = [](Recorder* r, SequenceHandle* self) -> Sequence {
    r->Mark();
    // The handle is assigned only when StartSequence returns, which is after the body has reached
    // this first wait, so it must not be used any earlier.
    co_await NextFrame();
    // Stopping does not cut off the code that is running: the next mark is still made, and the
    // sequence ends at the wait after it.
    r->StopSequence(*self);
    r->Mark();
    co_await NextFrame();
    r->Mark();  // never reached
  };
  self = rec->StartSequence(seq(rec, &self));
  app.Step(3);
  EXPECT_EQ(rec->frames.size(), 2u);
  EXPECT_EQ(app.World().Sequences().Count(), 0u);
}

}  // namespace
}  // namespace pairpath::engine
