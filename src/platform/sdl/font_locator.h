#pragma once

#include <string>

namespace pairpath::platform {

// The file of a font that covers Japanese and Latin text, found with fontconfig: the proportional
// IPA Gothic first, since Latin text in the fixed-width one reads like a typewriter.
// Empty when there is none.
std::string FindCjkFont();

}  // namespace pairpath::platform
