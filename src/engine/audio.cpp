/*
 * Holds an audio device without sound, which records what was asked of it, and the AudioSource
 * component, which plays through the world's device. A source owns at most one voice, and 0 stands
 * for none.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/audio_source.h"
#include "engine/world.h"

namespace pairpath::engine {

int SilentAudio::Play(const AudioClipRef& clip, bool loop, float) {
  if (!clip)
    return 0;
  calls.push_back({clip->name, loop});
  ++last_;
  if (loop)
    looping.push_back(last_);
  return last_;
}

void SilentAudio::Stop(int voice) {
  std::erase(looping, voice);
}

// Only looping voices are tracked, so a sound played once never counts as playing.
bool SilentAudio::IsPlaying(int voice) const {
  return std::find(looping.begin(), looping.end(), voice) != looping.end();
}

void AudioSource::Awake() {
  if (playOnAwake)
    Play();
}

void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::Play() {
  Stop();
  if (clip)
    voice_ = world().Audio().Play(clip, loop, volume);
}

void AudioSource::Stop() {
  if (voice_)
    world().Audio().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  return voice_ && world().Audio().IsPlaying(voice_);
}

// The voice isn't kept, so Stop can't end it.
void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (oneShot)
    world().Audio().Play(oneShot, false, volume * volumeScale);
}

}  // namespace pairpath::engine
