#include "sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/log.h"

namespace pairpath::platform {

namespace {
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(x & 0xff);
  v.push_back(x >> 8);
}
// Lowest byte first, as WAV wants it: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i)
    v.push_back((x >> (8 * i)) & 0xff);
}
// A WAV image of the clip, so the mixer converts it to whatever the device plays.
std::vector<uint8_t> Wav(const engine::AudioClip& c) {
  std::vector<uint8_t> v;
  const uint32_t data = static_cast<uint32_t>(c.samples.size() * 2);
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  // The size counts what follows these first 8 bytes: 4 for WAVE, 24 for the format block, 8 for
  // the data header, then the samples.
  Put32(v, 36 + data);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, static_cast<uint16_t>(c.channels));
  Put32(v, static_cast<uint32_t>(c.sampleRate));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  Put32(v, static_cast<uint32_t>(c.sampleRate * c.channels * 2));
  Put16(v, static_cast<uint16_t>(c.channels * 2));
  Put16(v, 16);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  Put32(v, data);
  const size_t at = v.size();
  v.resize(at + data);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    const uint16_t s = static_cast<uint16_t>(c.samples[i]);
    v[at + i * 2] = s & 0xff;
    v[at + i * 2 + 1] = s >> 8;
  }
  return v;
}
}  // namespace

SdlAudio::~SdlAudio() {
  if (open_) {
    mix_->HaltChannel(-1);
    for (auto& [k, v] : chunks_)
      mix_->FreeChunk(v.second);
    mix_->CloseAudio();
  }
  // SDL's audio start is left to the end of the process (see SdlApp): ending it waits for SDL's
  // device watcher, which sleeps in tenths of a second and then looks for devices once more.
}

bool SdlAudio::Open() {
  if (!mix_)
    return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Debugf("no audio: {}; the game runs silent", SDL_GetError());
    return false;
  }
  // Never ended here: ending it waits for SDL's device watcher (see the destructor).
  if (mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    engine::Log::Debugf("no audio device: {}; the game runs silent", Mix_GetError());
    return false;
  }
  mix_->AllocateChannels(24);
  open_ = true;
  return true;
}

Mix_Chunk* SdlAudio::ChunkFor(const engine::AudioClipRef& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end())
    return it->second.second;
  const std::vector<uint8_t> wav = Wav(*clip);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  // The 1 has the mixer close rw itself. The chunk has its own samples, so wav may go when this
  // returns.
  Mix_Chunk* chunk = rw ? mix_->LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk)
    engine::Log::Debugf("cannot load sound {}: {}", clip->name, Mix_GetError());
  // A null chunk is stored too, so a clip that failed is not converted again on each Play.
  chunks_[clip.get()] = {clip, chunk};
  return chunk;
}

int SdlAudio::Play(const engine::AudioClipRef& clip, bool loop, float volume) {
  if (!open_ || !clip)
    return 0;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk)
    return 0;
  // The first -1 takes any free channel, the last sets no time limit; the call fails when all 24
  // are busy.
  const int channel = mix_->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  if (channel < 0)
    return 0;
  mix_->Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
  // Forget voices whose channel has been taken over.
  std::erase_if(voices_, [&](auto& kv) { return kv.second.channel == channel; });
  // Numbers start at 1, which leaves 0 to mean that nothing was started.
  voices_[++lastVoice_] = {channel, chunk};
  return lastVoice_;
}

void SdlAudio::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end())
    return;
  // The channel may be playing another sound by now, which must not be cut off.
  if (mix_->Playing(it->second.channel) && mix_->GetChunk(it->second.channel) == it->second.chunk)
    mix_->HaltChannel(it->second.channel);
  voices_.erase(it);
}

bool SdlAudio::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end())
    return false;
  return mix_->Playing(it->second.channel) &&
         mix_->GetChunk(it->second.channel) == it->second.chunk;
}

}  // namespace pairpath::platform
