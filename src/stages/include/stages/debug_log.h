#pragma once

#include <functional>
#include <string_view>

namespace pairpath {

// Developer lines only; the player never sees them. Goes to stderr until a sink is installed
// (the game routes it into the engine's log).
void DebugLog(std::string_view line);
void SetDebugLogSink(std::function<void(std::string_view)> sink);

}  // namespace pairpath
