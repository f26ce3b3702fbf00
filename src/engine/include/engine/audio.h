#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pairpath::engine {

// 16-bit PCM, interleaved by channel.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<int16_t> samples;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The output the platform provides: voices that play a clip once or in a loop.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A voice id, or 0 when nothing plays (no device, no free voice).
  virtual int Play(const AudioClipRef& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
};

// No sound at all, but it remembers what was asked of it (tests read it; a machine without an
// audio device runs on it silently).
class SilentAudio : public AudioDevice {
 public:
  struct Call {
    std::string clip;
    bool loop;
  };
  int Play(const AudioClipRef& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  std::vector<Call> calls;
  std::vector<int> looping;

 private:
  int last_ = 0;
};

}  // namespace pairpath::engine
