#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/audio.h"

namespace pairpath::art {

using engine::AudioClipRef;

// Sound effects by the game's indices: 0 tap, 1 fanfare (clear, purchase), 2 erase (and undo),
// 3 refuse (a pair that no path joins), quieter than the others.
AudioClipRef TapSound();
AudioClipRef FanfareSound();
AudioClipRef EraseSound();
AudioClipRef RefuseSound();
// A calm loop that joins end to start without a click.
AudioClipRef MusicLoop();
// The same loop, read from the data folder (the usual one when none is given) when a start
// before this one made it with the same code, else made and stored there. Slow when made: call it
// off the main thread.
AudioClipRef MusicLoopKept(const std::filesystem::path& dataFolder = {});
// The same, a part per call for a thread that must not be held long (the browser's only one):
// each call adds one part (a few milliseconds) and gives nothing until the clip is whole; a kept
// clip comes with the first call.
std::function<std::optional<AudioClipRef>()> MusicLoopKeptInParts(
    const std::filesystem::path& dataFolder = {});

}  // namespace pairpath::art
