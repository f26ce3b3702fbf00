#pragma once

#include <map>
#include <memory>

#include <SDL_mixer.h>

#include "engine/audio.h"
#include "mixer_library.h"

namespace pairpath::platform {

// Voices on SDL_mixer channels. Open() may fail (no device); then it stays silent.
class SdlAudio : public engine::AudioDevice {
 public:
  // Without the mixer library it cannot open.
  explicit SdlAudio(const MixerLibrary* mixer) : mix_(mixer) {}
  ~SdlAudio() override;
  bool Open();
  int Play(const engine::AudioClipRef& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;

 private:
  Mix_Chunk* ChunkFor(const engine::AudioClipRef& clip);
  struct Voice {
    int channel;
    Mix_Chunk* chunk;
  };
  const MixerLibrary* mix_;
  bool open_ = false;
  std::map<const engine::AudioClip*, std::pair<engine::AudioClipRef, Mix_Chunk*>> chunks_;
  std::map<int, Voice> voices_;
  int lastVoice_ = 0;
};

}  // namespace pairpath::platform
