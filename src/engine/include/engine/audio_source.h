#pragma once

#include "engine/audio.h"
#include "engine/component.h"

namespace pairpath::engine {

// A player with one current clip (music) and any number of overlapping one-shots.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool loop = true;
  bool playOnAwake = false;
  float volume = 1;

  void Play();  // restarts the current clip
  void Stop();
  bool IsPlaying() const;
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int voice_ = 0;
};

}  // namespace pairpath::engine
