#pragma once

#include "engine/audio.h"

namespace pairpath::art {

using engine::AudioClipRef;

// Sound effects by the game's indices: 0 tap, 1 fanfare (clear, purchase), 2 erase (and undo).
AudioClipRef TapSound();
AudioClipRef FanfareSound();
AudioClipRef EraseSound();
// A calm loop that joins end to start without a click.
AudioClipRef MusicLoop();

}  // namespace pairpath::art
