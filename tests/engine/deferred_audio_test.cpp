/*
 * Checks an audio front that accepts play requests before its device exists. Requests made early
 * wait and are handed over in order by Open, while later ones go to the device at once. The ids
 * given to callers stay usable across the opening. A recording device stands behind it, so the
 * tests can compare what really reached it.
 */
#include "engine/deferred_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pairpath::engine {
namespace {

// The samples are silence; the tests tell clips apart by name.
AudioClipRef Clip(const std::string& name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(64, 0);
  return c;
}

// The deferred device with a recording one behind it, as the frame loop hands it over.
struct Opened {
  DeferredAudio audio;
  SilentAudio* device = nullptr;
  void Open() {
    auto d = std::make_unique<SilentAudio>();
    // The raw pointer is taken before ownership moves into audio, which keeps the device alive for
    // later checks.
    device = d.get();
    audio.Open(std::move(d));
  }
  // Needs Open first, since device is null until then.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& c : device->calls)
      names.push_back(c.clip + (c.loop ? " (loop)" : ""));
    return names;
  }
};

TEST(DeferredAudio, VoicesAskedForBeforeTheDeviceStartInOrderWhenItOpensUnlessStopped) {
  Opened o;
  const int music = o.audio.Play(Clip("bgm"), true, 0.5f);
  const int tap = o.audio.Play(Clip("tap"), false, 1);
  const int gone = o.audio.Play(Clip("jingle"), true, 1);
  ASSERT_NE(music, 0);
  EXPECT_TRUE(o.audio.IsPlaying(music));  // it will, as soon as there is a device
  // Stopping a waiting voice takes it out of the queue, so the jingle must be missing from the
  // device's record below.
  o.audio.Stop(gone);
  EXPECT_FALSE(o.audio.IsPlaying(gone));

  o.Open();
  EXPECT_EQ(o.Played(), (std::vector<std::string>{"bgm (loop)", "tap"}));
  EXPECT_TRUE(o.audio.IsPlaying(music));
  EXPECT_FALSE(o.audio.IsPlaying(tap));  // a one-shot that has been played
  // The id from before the opening reaches the device's voice.
  o.audio.Stop(music);
  EXPECT_FALSE(o.audio.IsPlaying(music));
  EXPECT_TRUE(o.device->looping.empty());
}

TEST(DeferredAudio, IdsFromBeforeAndAfterTheOpeningNeverMeanTheSameVoice) {
  Opened o;
  const int early = o.audio.Play(Clip("early"), true, 1);
  o.Open();
  // The device numbers its voices from its own start, so passing its ids straight on could repeat
  // one handed out before the opening. Stopping late and finding early still playing shows the ids
  // are kept apart.
  const int late = o.audio.Play(Clip("late"), true, 1);
  const int later = o.audio.Play(Clip("later"), true, 1);
  EXPECT_NE(late, early);
  EXPECT_NE(later, late);
  o.audio.Stop(late);
  EXPECT_TRUE(o.audio.IsPlaying(early));
  EXPECT_FALSE(o.audio.IsPlaying(late));
  EXPECT_TRUE(o.audio.IsPlaying(later));
  EXPECT_EQ(o.device->looping.size(), 2u);
  o.audio.Stop(early);
  o.audio.Stop(later);
  EXPECT_TRUE(o.device->looping.empty());
}

TEST(DeferredAudio, OnlyTheLastFewEffectsWaitButEveryLoopDoes) {
  Opened o;
  o.audio.Play(Clip("bgm"), true, 1);
  // Five effects more than may wait, so fx0 to fx4 are dropped and the rest keep their order. The
  // loop is older than all of them and stays, as it does not count towards the limit.
  const int total = DeferredAudio::kMaxWaitingEffects + 5;
  for (int i = 0; i < total; ++i)
    o.audio.Play(Clip("fx" + std::to_string(i)), false, 1);
  o.Open();
  std::vector<std::string> expected{"bgm (loop)"};
  for (int i = total - DeferredAudio::kMaxWaitingEffects; i < total; ++i)
    expected.push_back("fx" + std::to_string(i));
  EXPECT_EQ(o.Played(), expected);
}

TEST(DeferredAudio, WithoutADeviceEverythingIsSilentAndNothingIsKept) {
  DeferredAudio audio;
  const int music = audio.Play(Clip("bgm"), true, 1);
  // A null device still counts as opened. From then on the waiting music is gone and Play returns
  // 0, the id that stands for no voice.
  audio.Open(nullptr);
  EXPECT_TRUE(audio.Opened());
  EXPECT_FALSE(audio.IsPlaying(music));
  EXPECT_EQ(audio.Play(Clip("tap"), false, 1), 0);
  audio.Stop(music);  // harmless
  EXPECT_EQ(audio.Device(), nullptr);
}

}  // namespace
}  // namespace pairpath::engine
