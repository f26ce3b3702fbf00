#include "stages/answer_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/json.h"

namespace pairpath {

std::string FormatAnswerLine(const AnswerSequence& answer) {
  std::string line;
  for (size_t i = 0; i < answer.size(); ++i) {
    if (i)
      line += kAnswerSplitChar;
    line += ToJsonText(answer[i]);
  }
  return line;
}

AnswerTable ParseAnswerText(std::string_view text) {
  AnswerTable table;
  // Sized exactly, as the tables live for the run: grown by doubling they held a third more.
  table.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  int lineNumber = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // A line holding only the CR of a CR LF ending is blank too.
    if (line.empty() || line == "\r")
      continue;

    AnswerSequence answer;
    answer.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), kAnswerSplitChar)) + 1);
    size_t pieceStart = 0;
    int pieceNumber = 0;
    while (true) {
      const size_t at = line.find(kAnswerSplitChar, pieceStart);
      const std::string_view piece =
          line.substr(pieceStart, at == std::string_view::npos ? line.npos : at - pieceStart);
      ++pieceNumber;
      try {
        // The JSON reader treats a trailing carriage return as white space.
        answer.push_back(EraseSearchResultFromJsonText(piece));
      } catch (const std::exception& e) {
        throw AnswerFormatError(
            fmt::format("answer line {}, pair {}: {}", lineNumber, pieceNumber, e.what()));
      }
      if (at == std::string_view::npos)
        break;
      pieceStart = at + 1;
    }
    table.push_back(std::move(answer));
  }
  table.shrink_to_fit();  // blank lines take no entry
  return table;
}

}  // namespace pairpath
