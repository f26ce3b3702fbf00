#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace pairpath::engine {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

// Splits text at the tags <color=#rrggbbaa> (also #rrggbb and a few names) ... </color> and
// <b> ... </b>, which nest. A tag that is not well-formed stays in the text as it stands.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool baseBold);
// The text without any recognised tag.
std::string StripRichText(std::string_view text);
// "#rrggbbaa", "#rrggbb" or a name such as "red"; false when not a colour.
bool ParseColor(std::string_view text, Color& out);

}  // namespace pairpath::engine
