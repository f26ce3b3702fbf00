#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_context.h"
#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/sequence.h"

namespace pairpath {

// The one long-lived player for music and sound effects, with an on/off switch for each.
class SoundManager : public engine::Component {
 public:
  static constexpr InstanceSlot<SoundManager, &AppContext::soundManager> instance{};

  engine::AudioSource* audioSource = nullptr;
  std::vector<engine::AudioClipRef> bgmClip;
  std::vector<engine::AudioClipRef> seClip;
  // Stored-settings keys of the two switches: a change is stored at once and read at the next
  // start.
  std::string bgmKey = "BGM";
  std::string seKey = "SE";
  // The scene's values are the defaults until the player switches.
  bool bgmState = true;
  bool seState = true;
  // Set by the builder: the music is then made on a worker thread, so the first frame never waits
  // for it; it becomes track 0 and, with music on, starts when it arrives. The maker must be
  // cheap to call again (it reads the kept copy back): the music is held only while something may
  // play it, so with music off from the start or a device that plays nothing, track 0 is empty
  // and is made again, on the worker, when it is next asked for.
  std::function<engine::AudioClipRef()> makeMusic;
  // Where the music must be made on the main thread (the browser build): starts the same making a
  // part per call (nothing until the clip is whole), so it takes a little of many frames.
  std::function<std::function<std::optional<engine::AudioClipRef>()>()> makeMusicInParts;

  ~SoundManager() override;

  void CallSE(int index);
  void CallBGM(int index);
  void SettingChengeBGM(bool s);
  void SettingChengeSE(bool s);

 protected:
  void Awake() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

 private:
  void MakeMusic();
  // Browser build: makes the music on the main thread once the first screen is up.
  engine::Sequence MakeMusicAfterFirstScreen();
  void MusicMade(engine::AudioClipRef clip);
  bool MusicLetGo() const;
  void JoinWorker();
  void LetWorkerGo();
  std::function<engine::AudioClipRef()> musicMaker_;
  std::function<std::function<std::optional<engine::AudioClipRef>()>()> musicInParts_;
  bool musicUnderWay_ = false;
  std::thread worker_;
};

}  // namespace pairpath
