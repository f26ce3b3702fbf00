#pragma once

#include <memory>
#include <string>

#include "app_fixture.h"
#include "board/posi.h"
#include "game/my_game_manager.h"
#include "in_memory_data_store.h"

namespace pairpath::testing {

// Small boards (stage strings) that show one behaviour each.
namespace boards {
// 3 x 4 play area. Kinds 1 and 4 can be erased round the frame; the 6 at (2,2) is walled in, so
// the two 6s have no path; 2, 3 and 5 open up only later.
//   1 2 3 1
//   5 6 5 6
//   4 3 2 4
inline constexpr const char* kMixed =
    "5|6|0,0,0,0,0,0,0,1,2,3,1,0,0,5,6,5,6,0,0,4,3,2,4,0,0,0,0,0,0,0";
// Two adjacent pairs: 1 1 / 2 2.
inline constexpr const char* kTwoPairs = "4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0";
// One pair beside a fixed block.
inline constexpr const char* kWithBlock = "4|5|0,0,0,0,0,0,1,1,-1,0,0,-1,0,0,0,0,0,0,0,0";
// Nothing left to erase.
inline constexpr const char* kEmpty = "3|3|0,0,0,0,0,0,0,0,0";
// Stuck from the start: every pair needs three bends.
//   1 2
//   2 1
inline constexpr const char* kStuck = "4|4|0,0,0,0,0,1,2,0,0,2,1,0,0,0,0,0";
// Only the 3s can go; after them the rest is stuck.
//   1 2 3
//   2 1 3
inline constexpr const char* kStuckAfterThrees = "4|5|0,0,0,0,0,0,1,2,3,0,0,2,1,3,0,0,0,0,0,0";
// The 2 at (2,2) can go with the 2 above it now, and taking it away opens the 1s beside it.
//   5 2 6 5
//   1 2 1 7
//   7 3 3 6
inline constexpr const char* kOpening =
    "5|6|0,0,0,0,0,0,0,5,2,6,5,0,0,1,2,1,7,0,0,7,3,3,6,0,0,0,0,0,0,0";
}  // namespace boards

// The app booted, with the game screen open on a chosen board. The help panel counts as seen
// unless a test asks otherwise.
class GameTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Boot with the play log on an in-memory backend.
  void BootWithBackend();

  // Opens the board as the app manager would after GameStart, and waits until the fade is over.
  void OpenBoard(const std::string& source, bool answer = false, GameMode mode = GameMode::normal66,
                 int32_t stage = 0);
  // Opens a stage of a table through GameStart.
  void OpenStage(GameMode mode, int32_t stage, bool answer);

  MyGameManager* game();
  BlockObje* tile(Posi p);
  // Taps through the driver; false when the tile cannot be tapped (hidden, covered).
  bool TapTile(Posi p);
  // Long enough for any tile or line animation to end.
  void Settle();
  int Plays(const std::string& clip);
  int EraseSounds();
  void Language(const char* lang);
  // Erases the pair by tapping both tiles and lets it finish.
  void ErasePair(Posi a, Posi b);
  // The "Stage" field of the play-log record, once every send has finished.
  std::string StageLog();

  bool helpSeen = true;
  std::shared_ptr<InMemoryDataStore> backend;
};

}  // namespace pairpath::testing
