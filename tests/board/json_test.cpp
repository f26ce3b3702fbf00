/*
 * Pins the JSON text form of positions and search results in both directions. Writing is compared
 * character by character, reading is checked by a round trip and by reordered input, and bad input
 * has to end in JsonFormatError with a message that names the fault. The reader is strict about
 * members, number types, ranges and the count of bends, but not about member order or white space.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/json.h"

namespace pairpath {
namespace {

TEST(JsonTest, WritesMembersInFixedOrderCompactly) {
  const EraseSearchResult r({1, 1}, {2, 4}, {{2, 1}});
  EXPECT_EQ(ToJsonText(r),
            R"({"origin":{"y":1,"x":1},"target":{"y":2,"x":4},"root":[{"y":2,"x":1}]})");
  // An empty path is still written, as an empty array, and negative coordinates pass through
  // unchanged.
  EXPECT_EQ(ToJsonText(EraseSearchResult({0, 3}, {-1, 0}, {})),
            R"({"origin":{"y":0,"x":3},"target":{"y":-1,"x":0},"root":[]})");
  EXPECT_EQ(ToJsonText(Posi(3, -5)), R"({"y":3,"x":-5})");
  EXPECT_EQ(nlohmann::ordered_json(Posi(1, 2)).dump(), R"({"y":1,"x":2})");
}

TEST(JsonTest, ReadsBackWhatItWrites) {
  const EraseSearchResult cases[] = {
      EraseSearchResult({1, 3}, {3, 1}, {{1, 2}, {3, 2}}),
      EraseSearchResult({1, 1}, {1, 2}, {}),
      EraseSearchResult(),
  };
  // The default-constructed result is among the cases, so a result that was never filled in must
  // survive the trip too.
  for (const auto& r : cases)
    EXPECT_EQ(EraseSearchResultFromJsonText(ToJsonText(r)), r) << ToJsonText(r);
  // Member order and white space do not matter when reading.
  EXPECT_EQ(EraseSearchResultFromJsonText(
                R"( { "root" : [ ], "target":{"x":4,"y":2}, "origin":{"x":1,"y":1} } )"),
            EraseSearchResult({1, 1}, {2, 4}, {}));
  EXPECT_EQ(nlohmann::ordered_json::parse(R"({"y":-7,"x":0})").get<Posi>(), Posi(-7, 0));
}

TEST(JsonTest, MalformedPiecesSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Most texts hold a single fault, so the message can be tied to it. The value 4294967296 is 2 to
  // the power 32: cut down to 32 bits it would become 0 and look like a valid column, so the range
  // has to be checked before narrowing.
  const Case cases[] = {
      {R"({"origin":{"y":1,"x":1},"target":{"y":2,"x":4})", "not valid JSON"},
      {R"([1,2])", "expected an object"},
      {R"({"target":{"y":2,"x":4},"root":[]})", "missing member \"origin\""},
      {R"({"origin":{"y":1},"target":{"y":2,"x":4},"root":[]})", "missing member \"x\""},
      {R"({"origin":{"y":1,"x":1},"target":{"y":2,"x":4},"root":[],"kind":3})",
       "unexpected member \"kind\""},
      {R"({"origin":{"y":1.5,"x":1},"target":{"y":2,"x":4},"root":[]})",
       "origin.y: expected an integer, found a fractional number"},
      {R"({"origin":{"y":"1","x":1},"target":{"y":2,"x":4},"root":[]})",
       "expected an integer, found string"},
      {R"({"origin":{"y":1,"x":1},"target":{"y":2,"x":4294967296},"root":[]})", "out of range"},
      {R"({"origin":{"y":1,"x":1},"target":{"y":2,"x":4},"root":{}})", "root: expected an array"},
      {R"({"origin":{"y":1,"x":1},"target":{"y":2,"x":4},"root":[{"y":1,"x":1},{"y":1,"x":2},{"y":2,"x":2}]})",
       "3 bend points, a path has at most 2"},
      {R"({"origin":{"y":1,"x":1},"target":{"y":2,"x":4},"root":[{"y":1,"x":1},null]})",
       "root[1]: expected an object, found null"},
      {R"({"origin":{"y":1,"x":1},"target":null,"root":[]})", "target: expected an object"},
      {"", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // EXPECT_THROW would check only the type; catching by hand gives access to the message.
    // ADD_FAILURE does not end the test, so the remaining cases still run.
    try {
      EraseSearchResultFromJsonText(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << c.text << " -> " << e.what();
    }
  }
  EXPECT_THROW(PosiFromJsonText(R"({"y":1,"x":2,"z":3})"), JsonFormatError);
  // A bare number is valid JSON but no position, so it must be refused with the same error type.
  EXPECT_THROW(PosiFromJsonText("-2147483649"), JsonFormatError);
}

}  // namespace
}  // namespace pairpath
