#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "board/game_util.h"
#include "board/posi.h"

namespace pairpath::dev {

// Bad input on the command line or stdin; the tool prints it on stderr and exits with status 2.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kInputErrorStatus = 2;

// An input that cannot be read (missing, a folder, a pipe in a file's place, a failed read); the
// tool exits with status 1.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kIoErrorStatus = 1;

// The whole of a regular file; anything else is an IoError.
std::string ReadInputFile(const std::string& path);

// The argument itself, or all of stdin when it is "-" (an IoError when stdin cannot be read);
// trailing white space is dropped.
std::string ReadStageText(const std::string& argument);
// Builds a board from the argument (see ReadStageText); a malformed stage string is an InputError.
GameUtil ReadStage(const std::string& argument);
// "Y:X" in decimal; InputError when malformed or outside the board.
Posi ParseCell(const std::string& text, const GameUtil& board);
std::vector<Posi> ParseCells(const std::vector<std::string>& texts, const GameUtil& board);

}  // namespace pairpath::dev
