/*
 * Turns command-line arguments and stdin into text, boards and cells. A stage argument is fetched,
 * trimmed and handed to the GameUtil constructor; cells are parsed afterwards, since each one is
 * checked against that board. Failed reads surface as IoError and malformed text as InputError,
 * which keeps the two exit statuses apart.
 */
#include "input.h"

#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "base/data_folder.h"

namespace pairpath::dev {

namespace {

std::string TrimEnd(std::string text) {
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  return text;
}

// Succeeds only if the number fills the whole text: "12" passes, while "", "12x", "+1" and " 1"
// fail. A failure may still have changed value, as "12x" stores 12 first.
bool ParseInt(std::string_view text, int32_t& value) {
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, value);
  return !text.empty() && ec == std::errc() && ptr == last;
}

// A stream reader would take a failed read (stdin a folder) for the end of the input.
std::string ReadStdin() {
  std::string text;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A signal can interrupt a read before any byte arrives; that is no failure, so it is tried
    // again.
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw IoError(fmt::format("cannot read stdin: {}", std::strerror(errno)));
    if (n == 0)
      return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

std::string ReadInputFile(const std::string& path) {
  std::string error;
  auto text = ReadWholeFile(path, &error);
  if (!text)
    throw IoError(error);
  return std::move(*text);
}

std::string ReadStageText(const std::string& argument) {
  if (argument != "-")
    return TrimEnd(argument);
  return TrimEnd(ReadStdin());
}

GameUtil ReadStage(const std::string& argument) {
  const std::string text = ReadStageText(argument);
  try {
    return GameUtil(text);
  } catch (const StageFormatError& e) {
    throw InputError(fmt::format("malformed stage string: {}", e.what()));
  }
}

Posi ParseCell(const std::string& text, const GameUtil& board) {
  const std::string_view view(text);
  const size_t colon = view.find(':');
  Posi p;
  // "3:4" gives y 3 and x 4. A second colon fails, because "4:5" is not wholly a number.
  if (colon == std::string_view::npos || !ParseInt(view.substr(0, colon), p.y) ||
      !ParseInt(view.substr(colon + 1), p.x)) {
    throw InputError(fmt::format("bad cell \"{}\": expected Y:X with decimal Y and X", text));
  }
  // A minus sign passes the parse, so the range is decided here.
  if (!board.InsideBoard(p)) {
    throw InputError(fmt::format("cell {} is outside the {}x{} grid", p.ToString(), board.Size().y,
                                 board.Size().x));
  }
  return p;
}

std::vector<Posi> ParseCells(const std::vector<std::string>& texts, const GameUtil& board) {
  std::vector<Posi> cells;
  cells.reserve(texts.size());
  for (const auto& t : texts)
    cells.push_back(ParseCell(t, board));
  return cells;
}

}  // namespace pairpath::dev
