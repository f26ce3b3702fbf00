#include "mixer_library.h"

#include <SDL.h>

#include <mutex>

#include "engine/log.h"

#ifndef PAIRPATH_MIXER_LIBRARY
#define PAIRPATH_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace pairpath::platform {

namespace {

#ifdef __EMSCRIPTEN__
// The page links it in.
bool Fill(MixerLibrary& m) {
  m = {&Mix_OpenAudio, &Mix_CloseAudio,       &Mix_AllocateChannels, &Mix_LoadWAV_RW,
       &Mix_FreeChunk, &Mix_PlayChannelTimed, &Mix_HaltChannel,      &Mix_Volume,
       &Mix_Playing,   &Mix_GetChunk};
  return true;
}
#else
template <typename F>
bool Find(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  if (!f)
    engine::Log::Debugf("{} has no {}: {}", PAIRPATH_MIXER_LIBRARY, name, SDL_GetError());
  return f != nullptr;
}

bool Fill(MixerLibrary& m) {
  // Kept loaded for the rest of the run.
  void* lib = SDL_LoadObject(PAIRPATH_MIXER_LIBRARY);
  if (!lib) {
    engine::Log::Debugf("cannot load {}: {}; the game runs silent", PAIRPATH_MIXER_LIBRARY,
                        SDL_GetError());
    return false;
  }
  const bool all =
      Find(lib, "Mix_OpenAudio", m.OpenAudio) && Find(lib, "Mix_CloseAudio", m.CloseAudio) &&
      Find(lib, "Mix_AllocateChannels", m.AllocateChannels) &&
      Find(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) && Find(lib, "Mix_FreeChunk", m.FreeChunk) &&
      Find(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
      Find(lib, "Mix_HaltChannel", m.HaltChannel) && Find(lib, "Mix_Volume", m.Volume) &&
      Find(lib, "Mix_Playing", m.Playing) && Find(lib, "Mix_GetChunk", m.GetChunk);
  if (!all)
    SDL_UnloadObject(lib);
  return all;
}
#endif

}  // namespace

const MixerLibrary* LoadMixer() {
  static std::once_flag once;
  static MixerLibrary mixer;
  static bool loaded = false;
  std::call_once(once, [] { loaded = Fill(mixer); });
  return loaded ? &mixer : nullptr;
}

}  // namespace pairpath::platform
