#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/audio.h"

namespace pairpath::art {

// A made sound kept in the data folder, so a later start need not make it again. `recipe` names
// the code that made it: a file of another recipe, or one damaged in any byte, reads as none.
engine::AudioClipRef ReadClipFile(const std::filesystem::path& file, uint64_t recipe);
bool WriteClipFile(const std::filesystem::path& file, const engine::AudioClip& clip,
                   uint64_t recipe);

}  // namespace pairpath::art
