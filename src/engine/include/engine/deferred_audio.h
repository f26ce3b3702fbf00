#pragma once

#include <map>
#include <memory>

#include "engine/audio.h"

namespace pairpath::engine {

// The world's audio while the real device is still to be opened: opening one can take a tenth
// of a second (a driver probing for sound cards), which must not stand before the first frame.
// Voices asked for meanwhile wait and start when the device arrives; a voice stopped while it
// waits never starts, and only the last few effects are kept. Its voice ids stay valid across
// the opening.
class DeferredAudio : public AudioDevice {
 public:
  static constexpr int kMaxWaitingEffects = 8;
  // The opened device, or null when there is none: then everything stays silent.
  void Open(std::unique_ptr<AudioDevice> device);
  bool Opened() const { return opened_; }
  // The device given to Open, or null.
  AudioDevice* Device() const { return device_.get(); }

  int Play(const AudioClipRef& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;

 private:
  struct Waiting {
    AudioClipRef clip;
    bool loop;
    float volume;
  };
  bool opened_ = false;
  std::unique_ptr<AudioDevice> device_;
  std::map<int, Waiting> waiting_;  // by our voice id, in the order asked
  std::map<int, int> started_;      // a waiting voice's id to the device's
  int last_ = 0;                    // the last id handed out while waiting
  int waitingEffects_ = 0;          // voices in waiting_ that play once
};

}  // namespace pairpath::engine
