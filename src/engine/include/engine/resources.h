#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pairpath::engine {

// Text resources built into the binary, by name. Embedded files register themselves through the
// generated accessor (see cmake/EmbedText.cmake) when the program starts its scene registry.
class Resources {
 public:
  static void Register(std::string name, std::string_view text);
  static std::optional<std::string_view> Find(std::string_view name);
  // The text, or the empty text with a log line when there is none of that name.
  static std::string_view Get(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace pairpath::engine
