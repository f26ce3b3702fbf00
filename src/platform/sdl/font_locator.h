#pragma once

#include <string>

namespace pairpath::platform {

// The file of a font that covers Japanese and Latin text: on the desktop the system's, found with
// fontconfig (the proportional IPA Gothic first, since Latin text in the fixed-width one reads like
// a typewriter), else the game's own subset built into the program; in the browser the subset
// packed into the page. Empty only when none can be had.
std::string FindCjkFont();

}  // namespace pairpath::platform
