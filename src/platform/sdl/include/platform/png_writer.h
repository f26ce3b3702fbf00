#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pairpath::platform {

// Fills rows [y, y + count) of the picture as 8-bit RGBA, 4 * width bytes a row, no padding.
using ReadRows = std::function<bool(int y, int count, uint8_t* rgba)>;

// Writes a width x height RGBA picture to a PNG file, asking for it a few rows at a time so that
// no whole copy of it is held. On failure no file is left behind and error says why.
bool WritePng(const std::string& path, int width, int height, const ReadRows& read,
              std::string* error);

}  // namespace pairpath::platform
