#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/back_ground_data.h"
#include "app/main_manager.h"
#include "app/shop_manager.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game_fixture.h"
#include "scenes/registry.h"
#include "stages/stage_data.h"

// A real game on the headless driver, in a child process, plays clears, give-ups, shop visits
// (the first one recounts the balance) and purchases, and is killed with SIGKILL at random
// moments. After every kill the store must still add up. PAIRPATH_KILL_ROUNDS sets the number of
// kills (a few seconds' worth by default), PAIRPATH_KILL_SEED another series of moments.

namespace pairpath::testing {
namespace {

namespace fs = std::filesystem;

// What the child tells the parent, each once it is on disk ('w': some write was stored).
struct Event {
  char kind = 0;  // 'w' write, 'c' cleared, 'g' given up, 'r' recounted, 'b' bought
  int32_t value = 0;
};

int pipeOut = -1;

void Tell(char kind, int32_t value) {
  const Event e{kind, value};
  if (write(pipeOut, &e, sizeof e) != sizeof e)
    _exit(4);
}

class KillTest : public GameTest {
 protected:
  const float fades = 2 * 0.7f + 0.2f;

  void Acknowledge(char kind, int32_t value) {
    if (!SaveData::Store().AllStored())
      _exit(3);  // nothing is told before it is on disk
    Tell(kind, value);
  }

  int32_t FirstOpenStage() {
    CurrentSelection().gameMode = GameMode::normal66;
    int32_t s = 0;
    while (SaveData::GetStageState(s) != StageState::Select && s < 900)
      ++s;
    return s;
  }

  void Clear(int32_t s) {
    OpenStage(GameMode::normal66, s, false);
    for (const EraseSearchResult& step : StageData::AnswerData()->at(s)) {
      TapTile(step.origin);
      app->Advance(0.4f);
      TapTile(step.target);
      app->Advance(0.4f);
    }
    app->Advance(0.5f);
    if (!game()->isClear)
      _exit(5);
    Acknowledge('c', s);
  }

  void GiveUp(int32_t s) {
    OpenStage(GameMode::normal66, s, false);
    game()->GiveUp();
    app->Advance(fades);
    Acknowledge('g', s);
  }

  void Shop() {
    const bool first = SaveData::IsFirstTicket();
    MainManager::instance->SceneChenge("Shop");
    app->Advance(fades);
    if (first && !SaveData::IsFirstTicket())
      Acknowledge('r', 0);
    auto* shop = app->World().SceneRoot()->GetInChildren<ShopManager>();
    if (!shop)
      return;  // an advert held the change back; the next turn tries again
    const BackGroundData::Data* cheapest = nullptr;
    for (const auto& d : MainManager::instance->backGroundData->DataList)
      if (!SaveData::GetHaveBackGround(d.id) && d.needTicket <= SaveData::HaveTicket() &&
          (!cheapest || d.needTicket < cheapest->needTicket))
        cheapest = &d;
    if (cheapest) {
      shop->Buy(*cheapest);
      Acknowledge('b', cheapest->id);
    }
    MainManager::instance->SceneChenge("Title");
    app->Advance(fades);
  }

  // The child's whole life: a game on `folder` until it is killed.
  [[noreturn]] void Play(const fs::path& folder, unsigned seed) {
    app.reset();
    setenv("PAIRPATH_DATA_DIR", folder.c_str(), 1);
    app = std::make_unique<platform::HeadlessApp>();
    scenes::RegisterScenes(app->World().Scenes());
    engine::Settings::OnStored([] { Tell('w', 0); });
    BootWithBackend();
    SaveData::Store().SetInt("HELPKEY", 1);
    std::mt19937 rng(seed);
    for (;;) {
      const int32_t s = FirstOpenStage();
      switch (rng() % 4) {
        case 0:
        case 1:
          Clear(s);
          break;
        case 2:
          GiveUp(s);
          break;
        default:
          Shop();
      }
    }
  }

  // The invariants of a store after a kill, with what the child said was on disk.
  void Check(const fs::path& folder, const std::vector<Event>& told, const std::string& round) {
    SCOPED_TRACE(round);
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".unreadable"), std::string::npos)
          << "the store was moved aside";
    engine::Settings store(folder / "settings.sqlite3");
    ASSERT_TRUE(store.MovedAside().empty());
    const auto state = [&](int32_t s) {
      return store.GetInt("StageClearSaveMin" + std::to_string(s));
    };
    int perfect = 0;
    for (int32_t s = 0; s < 830; ++s) {
      const int v = state(s);
      perfect += v == 3;
      if (v == 2 || v == 3) {
        EXPECT_GE(state(s + 1), 1) << "stage " << s << " is done but the next one is locked";
      }
    }
    int spent = 0;
    for (const auto& d : BackGroundTable().DataList)
      if (store.GetInt("HaveBackGroundSave" + std::to_string(d.id)) == 1)
        spent += d.needTicket;
    EXPECT_EQ(store.GetInt("HaveTicketSave"), 10 * perfect - spent)
        << perfect << " perfect clears, " << spent << " spent";
    for (const Event& e : told) {
      switch (e.kind) {
        case 'c':
          EXPECT_GE(state(e.value), 2) << "the clear of stage " << e.value << " was lost";
          break;
        case 'g':
          EXPECT_EQ(state(e.value), 2) << "the give-up of stage " << e.value << " was lost";
          break;
        case 'b':
          EXPECT_EQ(store.GetInt("HaveBackGroundSave" + std::to_string(e.value)), 1)
              << "the purchase of background " << e.value << " was lost";
          break;
        case 'r':
          EXPECT_EQ(store.GetInt("FirstTicketSave"), 1) << "the recount was lost";
          break;
        default:
          break;
      }
    }
  }
};

// Reads what the child tells until `stop` says so or `limit` passes; false when the child ended.
bool Listen(int fd, std::vector<Event>& told, std::chrono::steady_clock::time_point limit,
            const std::function<bool(const Event&)>& stop) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        limit - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return true;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
      return true;
    Event e;
    if (read(fd, &e, sizeof e) != sizeof e)
      return false;
    told.push_back(e);
    if (stop(e))
      return true;
  }
}

TEST_F(KillTest, TheStoreAddsUpAfterAKillAtAnyMoment) {
  const char* env = getenv("PAIRPATH_KILL_ROUNDS");
  const int rounds = env ? std::max(1, atoi(env)) : 30;
  const char* seedText = getenv("PAIRPATH_KILL_SEED");
  std::mt19937 rng(seedText ? static_cast<unsigned>(atoll(seedText)) : 20270104u);
  std::map<int, std::vector<Event>> toldPerFolder;
  int kills = 0;
  for (int round = 0; round < rounds; ++round) {
    // A few rounds on each folder, so progress grows and the first visit's recount comes again.
    const int f = round / 5;
    const fs::path folder = dir / ("play" + std::to_string(f));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const unsigned seed = rng();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      pipeOut = fds[1];
      Play(folder, seed);
    }
    close(fds[1]);
    std::vector<Event>& told = toldPerFolder[f];
    const size_t before = told.size();
    // Most kills land just after a random write, where a second write of the same change
    // would be under way; the others at a random time.
    const auto start = std::chrono::steady_clock::now();
    bool alive;
    if (rng() % 4 != 0) {
      const int writes = 1 + static_cast<int>(rng() % 10);
      int seen = 0;
      alive = Listen(fds[0], told, start + std::chrono::seconds(20),
                     [&](const Event& e) { return e.kind == 'w' && ++seen == writes; });
      if (alive)
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
    } else {
      alive = Listen(fds[0], told, start + std::chrono::milliseconds(100 + rng() % 900),
                     [](const Event&) { return false; });
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    Listen(fds[0], told, std::chrono::steady_clock::now() + std::chrono::milliseconds(50),
           [](const Event&) { return false; });
    close(fds[0]);
    ASSERT_TRUE(alive && WIFSIGNALED(status))
        << "round " << round << ": the child stopped by itself, status " << status;
    ++kills;
    Check(folder, told,
          "round " + std::to_string(round) + " after " + std::to_string(told.size() - before) +
              " reports");
    if (HasFailure())
      break;
  }
  EXPECT_EQ(kills, rounds);
}

}  // namespace
}  // namespace pairpath::testing
