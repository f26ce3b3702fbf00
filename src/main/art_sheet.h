#pragma once

#include <string>

namespace pairpath {

// Draws every tile face, the game screen's pictures and the backgrounds' thumbnails on one page
// and writes it to a PNG at path (1080 × 1920). Returns the process exit code.
int WriteArtSheet(const std::string& path);

}  // namespace pairpath
