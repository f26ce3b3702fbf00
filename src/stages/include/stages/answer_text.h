#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "stages/stage_data.h"

namespace pairpath {

// The separator between the pairs of one answer line.
inline constexpr char kAnswerSplitChar = '@';

// A malformed answer text; the message names the line and what is wrong.
class AnswerFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line: the pairs' compact JSON joined by '@', without a line terminator.
std::string FormatAnswerLine(const AnswerSequence& answer);
// Splits at line feeds only; blank lines take no stage index; a CR before the feed is ignored.
AnswerTable ParseAnswerText(std::string_view text);

}  // namespace pairpath
