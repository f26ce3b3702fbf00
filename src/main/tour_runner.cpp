#include "tour_runner.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include <fmt/format.h>

#include "engine/node.h"
#include "engine/world.h"
#include "platform/sdl_app.h"
#include "scenes/registry.h"
#include "scenes/tour.h"

namespace pairpath {

namespace fs = std::filesystem;

namespace {
// A data folder of its own, removed afterwards: the walk never touches a player's progress.
struct TempDataDir {
  std::string path;
  TempDataDir() {
    // A TMPDIR that names no folder falls back to /tmp, as the C library's own temporaries do.
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
      base = "/tmp";
    std::string tmpl = (base / "pairpath-tour-XXXXXX").string();
    if (mkdtemp(tmpl.data()))
      path = tmpl;
    if (!path.empty())
      setenv("PAIRPATH_DATA_DIR", path.c_str(), 1);
  }
  ~TempDataDir() {
    std::error_code ec;
    if (!path.empty())
      fs::remove_all(path, ec);
  }
};
}  // namespace

int RunTour(const Program& program, const std::string& dir, const std::string& lang, int width,
            int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  TempDataDir data;
  if (data.path.empty()) {
    std::cerr << "tour: cannot make a temporary data folder\n";
    return 1;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    std::cerr << "tour: cannot make the folder " << dir << "\n";
    return 1;
  }

  // Pictures of an earlier walk would mix with this one's; only the walk's own names are removed.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    std::error_code removeError;
    if (n.size() > 7 && std::isdigit(static_cast<unsigned char>(n[0])) &&
        std::isdigit(static_cast<unsigned char>(n[1])) && n[2] == '-' &&
        n.compare(n.size() - 4, 4, ".png") == 0)
      fs::remove(it->path(), removeError);
  }

  std::string error;
  auto app = platform::SdlApp::Create({width, height, program.name + " tour", false}, &error);
  if (!app) {
    std::cerr << error << "\n";
    return 1;
  }
  engine::World& world = app->World();
  if (!lang.empty())
    world.GetDevice().SetLanguageOverride(lang);
  program.registerScenes(world.Scenes());
  engine::Driver& driver = app->Driver();
  // Pictures painted on workers (adverts) land in the frame after they were asked for, however
  // long the painting takes, so every run writes the same files.
  driver.backgroundWait = std::chrono::seconds(20);
  if (!driver.LoadScene(scenes::kBootIndex)) {
    std::cerr << "tour: " << driver.LastError() << "\n";
    return 1;
  }

  int number = 0;
  for (const scenes::TourStep& step : program.tourSteps()) {
    ++number;
    const std::string name = fmt::format("{:02}-{}-{}", number, step.screen, step.step);
    std::string why;
    if (step.action && !step.action(driver, why)) {
      std::cerr << fmt::format("tour: step {} cannot be reached: {}\n", name, why);
      return 1;
    }
    driver.Advance(step.waitSeconds);
    // Background work that holds no promise arrives in real time, which a slow machine or a
    // sanitizer build stretches: a node it brings is given frames until it shows, within bounds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!step.expectNode.empty() && !driver.IsActive(step.expectNode) &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      driver.Step(1);
    }
    const std::string& active = world.Scenes().Active().name;
    if (!step.expectScene.empty() && active != step.expectScene) {
      std::cerr << fmt::format("tour: step {} expected scene {} but {} is showing\n", name,
                               step.expectScene, active);
      return 1;
    }
    if (!step.expectNode.empty() && !driver.IsActive(step.expectNode)) {
      std::cerr << fmt::format("tour: step {} expected {} on screen\n", name, step.expectNode);
      return 1;
    }
    const std::string file = (fs::path(dir) / (name + ".png")).string();
    if (!app->SavePng(file, &why)) {
      std::cerr << fmt::format("tour: cannot write {}: {}\n", file, why);
      return 1;
    }
    std::cout << file << "\n";
  }
  return 0;
}

}  // namespace pairpath
