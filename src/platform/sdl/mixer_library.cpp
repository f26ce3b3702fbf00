/*
 * Binds the SDL_mixer functions the game calls and shares one table of them across the process.
 * LoadMixer runs Fill a single time: on the desktop it looks each function up by name in a library
 * opened at run time, in the browser it takes the addresses of linked functions. A failed load is
 * remembered as well, so later calls get null without another try.
 */
#include "mixer_library.h"

#include <mutex>

#include "base/shared_library.h"
#include "engine/log.h"

#ifndef PAIRPATH_MIXER_LIBRARY
#define PAIRPATH_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace pairpath::platform {

namespace {

#ifdef __EMSCRIPTEN__
// The page links it in.
bool Fill(MixerLibrary& m) {
  // The order here must follow the order of the fields in MixerLibrary.
  m = {&Mix_OpenAudio, &Mix_CloseAudio,       &Mix_AllocateChannels, &Mix_LoadWAV_RW,
       &Mix_FreeChunk, &Mix_PlayChannelTimed, &Mix_HaltChannel,      &Mix_Volume,
       &Mix_Playing,   &Mix_GetChunk};
  return true;
}
#else
bool Fill(MixerLibrary& m) {
  // Static because the pointers bound below lead into the library and are good only while it stays
  // loaded.
  static base::SharedLibrary lib(PAIRPATH_MIXER_LIBRARY);
  if (!lib.Opened()) {
    engine::Log::Debugf("{}; the game runs silent", lib.Error());
    return false;
  }
  // The chain stops at the first name that cannot be bound, which may leave the table half filled;
  // LoadMixer then keeps it from callers.
  const bool all =
      lib.Bind("Mix_OpenAudio", m.OpenAudio) && lib.Bind("Mix_CloseAudio", m.CloseAudio) &&
      lib.Bind("Mix_AllocateChannels", m.AllocateChannels) &&
      lib.Bind("Mix_LoadWAV_RW", m.LoadWAV_RW) && lib.Bind("Mix_FreeChunk", m.FreeChunk) &&
      lib.Bind("Mix_PlayChannelTimed", m.PlayChannelTimed) &&
      lib.Bind("Mix_HaltChannel", m.HaltChannel) && lib.Bind("Mix_Volume", m.Volume) &&
      lib.Bind("Mix_Playing", m.Playing) && lib.Bind("Mix_GetChunk", m.GetChunk);
  if (!all)
    engine::Log::Debugf("{}; the game runs silent", lib.Error());
  return all;
}
#endif

}  // namespace

const MixerLibrary* LoadMixer() {
  static std::once_flag once;
  static MixerLibrary mixer;
  static bool loaded = false;
  // Callers on other threads wait here until Fill is done, so the read of loaded below sees its
  // result.
  std::call_once(once, [] { loaded = Fill(mixer); });
  return loaded ? &mixer : nullptr;
}

}  // namespace pairpath::platform
