#pragma once

#include <SDL_mixer.h>

namespace pairpath::platform {

// The SDL_mixer functions the game uses. On the desktop the library is loaded when the sound is
// about to open, not linked: with the codec libraries it brings (FluidSynth and GLib among
// them), loading it at start took about 10 ms before the first frame.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;
};

// The library, loaded on the first call (which may be on any thread; later calls wait for it);
// null, with the reason logged, when it cannot be loaded.
const MixerLibrary* LoadMixer();

}  // namespace pairpath::platform
