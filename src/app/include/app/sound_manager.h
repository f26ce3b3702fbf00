#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/component.h"

namespace pairpath {

// The one long-lived player for music and sound effects, with an on/off switch for each.
class SoundManager : public engine::Component {
 public:
  static SoundManager* instance;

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

  void CallSE(int index);
  void CallBGM(int index);
  void SettingChengeBGM(bool s);
  void SettingChengeSE(bool s);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace pairpath
