// The memo's mask table on its own: what goes in comes out exactly and stays, across growth,
// moves, copies and the storage a thread hands from one table to the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "solver/mask_table.h"
#include "test_boards.h"

namespace pairpath {
namespace {

constexpr uint64_t kFullArea = ~uint64_t{0};
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Keys that crowd together: neighbours differ in a few low bits, as positions a pair apart do.
uint64_t KeyOf(uint64_t i, uint64_t salt) {
  return (0xFFFF'0000'0000'0000ull ^ (salt << 40)) | (i * 3);
}

std::map<uint64_t, ClearStatus> Contents(const MaskTable& table) {
  std::map<uint64_t, ClearStatus> out;
  table.ForEach([&](uint64_t key, const ClearStatus& status) {
    EXPECT_TRUE(out.emplace(key, status).second) << "listed twice: " << key;
  });
  return out;
}

// Fills a table with n keys of the salt, some of them with counts too large for a packed slot.
std::map<uint64_t, ClearStatus> Fill(MaskTable& table, uint64_t n, uint64_t salt) {
  std::map<uint64_t, ClearStatus> added;
  for (uint64_t i = 0; i < n; ++i) {
    const ClearStatus status = i % 97 == 5 ? ClearStatus(kMax - static_cast<int64_t>(i), 1)
                                           : ClearStatus(static_cast<int64_t>(i), 2 * i + 1);
    table.AddIfAbsent(KeyOf(i, salt), status);
    added.emplace(KeyOf(i, salt), status);
  }
  return added;
}

void ExpectHolds(const MaskTable& table, const std::map<uint64_t, ClearStatus>& want) {
  EXPECT_EQ(table.size(), want.size());
  EXPECT_EQ(Contents(table), want);
  for (const auto& [key, status] : want) {
    const std::optional<ClearStatus> found = table.Find(key);
    ASSERT_NE(found, std::nullopt) << key;
    EXPECT_EQ(*found, status) << key;
  }
}

TEST(MaskTable, CountsComeBackExactlyAndTheFirstEntryStays) {
  struct Case {
    const char* what;
    ClearStatus first;
    ClearStatus later;
  };
  const Case cases[] = {
      {"nothing below", {0, 0}, {5, 5}},
      {"largest packed counts", {0xFFFF'FFFF, (int64_t{1} << 31) - 1}, {1, 1}},
      {"clear orders one past the packed range", {int64_t{1} << 32, 0}, {0, 0}},
      {"dead ends one past the packed range", {0, int64_t{1} << 31}, {0, 0}},
      {"saturated counts", {kMax, kMax}, {0, 0}},
      {"negative counts", {-1, kMin}, {3, 4}},
      {"a large count added second", {7, 9}, {kMax, kMax}},
  };
  MaskTable table;
  std::map<uint64_t, ClearStatus> want;
  uint64_t key = 0x0123'4567'89AB'CDEFull;
  for (const Case& c : cases) {
    key += 0x1111;
    EXPECT_EQ(table.Find(key), std::nullopt) << c.what;
    table.AddIfAbsent(key, c.first);
    table.AddIfAbsent(key, c.later);
    want.emplace(key, c.first);
    const std::optional<ClearStatus> found = table.Find(key);
    ASSERT_NE(found, std::nullopt) << c.what;
    EXPECT_EQ(*found, c.first) << c.what;
  }
  // The same once the table has grown past the slots these entries were put in.
  for (const auto& [k, status] : Fill(table, 3000, 1))
    want.emplace(k, status);
  ExpectHolds(table, want);
}

TEST(MaskTable, FullAreaKeyIsAnEntryLikeAnyOther) {
  MaskTable table;
  EXPECT_EQ(table.Find(kFullArea), std::nullopt);
  table.AddIfAbsent(kFullArea, ClearStatus(kMax, 3));
  table.AddIfAbsent(kFullArea, ClearStatus(1, 1));
  ASSERT_NE(table.Find(kFullArea), std::nullopt);
  EXPECT_EQ(*table.Find(kFullArea), ClearStatus(kMax, 3));
  auto want = Fill(table, 600, 2);
  want.emplace(kFullArea, ClearStatus(kMax, 3));
  ExpectHolds(table, want);
  table.clear();
  EXPECT_EQ(table.Find(kFullArea), std::nullopt);
  EXPECT_TRUE(table.empty());
}

TEST(MaskTable, ClearedAndMovedFromTablesAreEmptyAndUsable) {
  MaskTable source;
  const auto entries = Fill(source, 2000, 3);

  MaskTable moved(std::move(source));
  ExpectHolds(moved, entries);
  ExpectHolds(source, {});  // NOLINT(bugprone-use-after-move): a moved-from table is empty
  const auto again = Fill(source, 50, 4);
  ExpectHolds(source, again);

  MaskTable target;
  Fill(target, 700, 5);
  target = std::move(moved);
  ExpectHolds(target, entries);
  ExpectHolds(moved, {});  // NOLINT(bugprone-use-after-move)

  MaskTable copy = target;
  copy.AddIfAbsent(KeyOf(1, 9), ClearStatus(kMax, kMax));
  ExpectHolds(target, entries);
  EXPECT_EQ(copy.size(), entries.size() + 1);

  target.clear();
  ExpectHolds(target, {});
  for (const auto& [key, status] : entries)
    EXPECT_EQ(target.Find(key), std::nullopt);
  ExpectHolds(target, Fill(target, 10, 6));
}

// A table that takes over a large table's storage and size starts with nothing in it, on
// every thread at once.
TEST(MaskTable, LaterTablesOfAThreadHoldOnlyTheirOwnEntries) {
  auto run = [](uint64_t thread) {
    const uint64_t sizes[] = {40000, 30, 5000, 3, 40000, 700};
    for (uint64_t round = 0; round < std::size(sizes); ++round) {
      const uint64_t salt = thread * 16 + round;
      MaskTable table;
      const auto entries = Fill(table, sizes[round], salt);
      for (uint64_t i = 0; round > 0 && i < 64; ++i)
        EXPECT_EQ(table.Find(KeyOf(i, salt - 1)), std::nullopt) << "the last table's key " << i;
      ExpectHolds(table, entries);
    }
  };
  std::thread other(run, 1);
  run(2);
  other.join();
}

// The solver's results on a small board are the same whether its memo table starts small or
// where a large search on the same thread left it.
TEST(MaskTable, SearchAfterALargeSearchIsUnchanged) {
  using testing::Form;
  const GameUtil small = testing::PartErasedBoard({8, 8}, 0, 21, 8, 2);
  const GameUtil blocked = testing::PartErasedBoard({9, 9}, 4, 22, 10, 0);
  std::thread([&] {
    const auto before = testing::RunLiteral(small, Form::kSingle);
    const auto beforeBlocked = testing::RunLiteral(blocked, Form::kRecursive);
    CreateStageUtil::Seed(8);  // a board whose search runs to the node limit
    const GameUtil large = CreateStageUtil::CreateRandomFullBoard({10, 10}, true, 0);
    const auto big = testing::RunLibrary(large, Form::kSingle);
    ASSERT_GT(big.memo.size(), 30000u) << "the large search should leave a large table";
    EXPECT_EQ(testing::RunLibrary(small, Form::kSingle), before);
    EXPECT_EQ(testing::RunLibrary(blocked, Form::kRecursive), beforeBlocked);
  }).join();
}

}  // namespace
}  // namespace pairpath
