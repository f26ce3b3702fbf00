/*
 * Checks the text form of answers in both directions: a sequence of pairs is written as one line,
 * and a text of such lines is parsed into a table with one entry per line. The tests cover the
 * exact written form, the line endings accepted when reading, and the place named when a piece
 * cannot be read.
 */
#include "stages/answer_text.h"

#include <gtest/gtest.h>

namespace pairpath {
namespace {

// The writer must match this character for character, key order included. The second pair runs
// from (2,1) down to its bend at (3,1), then right to (3,2).
const char* kTwoPairLine =
    R"({"origin":{"y":1,"x":1},"target":{"y":1,"x":2},"root":[]}@)"
    R"({"origin":{"y":2,"x":1},"target":{"y":3,"x":2},"root":[{"y":3,"x":1}]})";

TEST(AnswerText, LineRoundTripsThroughTheWrittenForm) {
  const AnswerSequence answer{
      EraseSearchResult({1, 1}, {1, 2}, {}),
      EraseSearchResult({2, 1}, {3, 2}, {Posi(3, 1)}),
  };
  EXPECT_EQ(FormatAnswerLine(answer), kTwoPairLine);
  const AnswerTable table = ParseAnswerText(std::string(kTwoPairLine) + "\n");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0], answer);
}

TEST(AnswerText, SinglePairHasNoSeparator) {
  const AnswerSequence one{EraseSearchResult({1, 1}, {1, 2}, {})};
  EXPECT_EQ(FormatAnswerLine(one).find('@'), std::string::npos);
}

TEST(AnswerText, LineEndingsAndBlankLines) {
  const std::string a = R"({"origin":{"y":1,"x":1},"target":{"y":1,"x":2},"root":[]})";
  const std::string b = R"({"origin":{"y":4,"x":4},"target":{"y":2,"x":2},"root":[{"y":4,"x":2}]})";
  struct Case {
    const char* name;
    std::string text;
  };
  // Every text must give exactly two entries, so blank lines add none and a last line without a
  // terminator still counts.
  const Case cases[] = {
      {"line feeds", a + "\n" + b + "\n"},
      {"carriage returns", a + "\r\n" + b + "\r\n"},
      {"no final terminator", a + "\n" + b},
      {"blank lines between and after", "\n" + a + "\n\n" + b + "\n\n"},
      {"blank CR LF lines", "\r\n" + a + "\r\n\r\n" + b + "\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AnswerTable table = ParseAnswerText(c.text);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].at(0).target, Posi(1, 2));
    EXPECT_EQ(table[1].at(0).root[0], Posi(4, 2));
  }
}

TEST(AnswerText, MalformedPiecesNameLineAndPair) {
  const std::string good = R"({"origin":{"y":1,"x":1},"target":{"y":1,"x":2},"root":[]})";
  struct Case {
    std::string text;
    std::string where;
  };
  const Case cases[] = {
      {good + "\n" + good + "@{\"origin\":1}\n", "line 2, pair 2"},
      {good + "@@" + good + "\n", "line 1, pair 2"},
      {"\n\nnot json\n", "line 3, pair 1"},
      {good + "@\n", "line 1, pair 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseAnswerText(c.text);
      FAIL() << "accepted a malformed answer text";
    } catch (const AnswerFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pairpath
