/*
 * Turns the command line into one of several runs: an art sheet, a tour, a frame measurement, a
 * screenshot or normal play. Options are checked before any window is made, and the modes are
 * tried in that order, each returning its own exit code. The art sheet and the tour leave before
 * the data folder lock; the other three share the lock, the app and the scene set-up.
 */
#include "program/run_program.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "art_sheet.h"
#include "engine/files.h"
#include "engine/world.h"
#include "memory_tuning.h"
#include "platform/data_folder_lock.h"
#include "platform/sdl_app.h"
#include "scenes/registry.h"
#include "tour_runner.h"

namespace {

// Decimal digits only, the whole text: "540x960junk", "+540x960" and "0x10" are refused.
bool ParseDimension(std::string_view text, int& value) {
  // std::from_chars would accept a leading minus sign, so the first character is tested
  // separately.
  if (text.empty() || text.front() < '0' || text.front() > '9')
    return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text. value may already be overwritten when the result is false,
  // as with 9000, so callers must go by the result.
  return ec == std::errc() && end == text.data() + text.size() && value > 0 && value <= 8192;
}

// Splits at the first x, so "540x960x2" fails on its second half, "960x2".
bool ParseSize(std::string_view text, int& w, int& h) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && ParseDimension(text.substr(0, x), w) &&
         ParseDimension(text.substr(x + 1), h);
}

bool ParseSeconds(std::string_view text, double& seconds) {
  // Refuses signs as well as "inf" and "nan", which the parser would take; ".5" is allowed.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
    return false;
  // The fixed format stops at an exponent, so "1e3" leaves text over and is refused below.
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) &&
         seconds <= 3600.0;
}

}  // namespace

namespace pairpath {

int RunProgram(const Program& program, int argc, char** argv) {
  // Comes first so that the setting is in place before any large picture is allocated.
  pairpath::ReturnLargeBlocksToTheSystem();
  CLI::App cli{program.description};
  std::string screenshot, tour, lang, size, scene, afterText;
  // Zero means no measurement was asked for; the option itself accepts only 1 and up.
  int benchFrames = 0;
  bool forceDraw = false;
  cli.add_option("--screenshot", screenshot,
                 "write the frame shown after --after seconds to a PNG, then quit");
  cli.add_option("--after", afterText, "seconds of play before the screenshot (default 1)");
  cli.add_option("--tour", tour, "walk every screen and write one PNG per step into this folder");
  cli.add_option("--lang", lang, "language of the texts instead of the system's")
      ->check(CLI::IsMember({"ja", "en"}));
  cli.add_option("--size", size, "window size in pixels, e.g. 540x960");
  cli.add_option("--measure-frames", benchFrames,
                 "run this many frames as fast as possible and print their cost")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--scene", scene, "start at this scene instead of the boot scene (e.g. Title)");
  cli.add_flag("--draw-every-frame", forceDraw,
               "with --measure-frames: draw each frame even when it looks like the last one");
  std::string artSheet;
  cli.add_option("--art-sheet", artSheet,
                 "write every tile face, board picture and background to one PNG, then quit");
  // This macro returns from the function on a parse error and also after --help, so nothing below
  // runs then.
  CLI11_PARSE(cli, argc, argv);
  if (!artSheet.empty())
    return WriteArtSheet(artSheet);

  // Both stay 0 without --size, and are passed on as they are to the tour or the app.
  int width = 0, height = 0;
  if (!size.empty() && !ParseSize(size, width, height)) {
    std::cerr << program.name
              << ": --size takes WIDTHxHEIGHT in pixels (1 to 8192), for example 540x960\n";
    return 2;
  }
  double after = 1.0;
  if (!afterText.empty() && !ParseSeconds(afterText, after)) {
    std::cerr << program.name << ": --after takes seconds from 0 to 3600, for example 1.5\n";
    return 2;
  }
  if (!tour.empty())
    return RunTour(program, tour, lang, width, height);

  // Two copies on one folder would each pay themselves for the same stages.
  if (const auto folder = program.onePerDataFolder ? engine::Files::DataDir() : std::nullopt) {
    // Reached only if the program asks for the lock and a data folder is known. Only HeldElsewhere
    // stops the start; any other outcome lets the run go on.
    std::string holder;
    if (platform::DataFolderLock::Take(*folder, &holder) ==
        platform::DataFolderLock::Outcome::HeldElsewhere) {
      std::cerr << program.name << ": another copy is already running on the data folder "
                << folder->string() << (holder.empty() ? "" : " (process " + holder + ")")
                << "; only one may use a data folder at a time\n";
      return 1;
    }
  }

  std::string error;
  // Pictures and measurements run in simulated time, where no one listens.
  const bool realTime = screenshot.empty() && benchFrames == 0;
  auto app = platform::SdlApp::Create({width, height, program.name, realTime}, &error);
  if (!app) {
    std::cerr << error << "\n";
    return 2;
  }
  auto& world = app->World();
  // Set before a scene is loaded, so that the first texts are already made in the chosen language.
  if (!lang.empty())
    world.GetDevice().SetLanguageOverride(lang);
  program.registerScenes(world.Scenes());
  // An unknown scene name ends the run with status 2, like the other usage errors, instead of
  // falling back to the boot scene.
  if (scene.empty()) {
    world.Scenes().LoadScene(scenes::kBootIndex);
  } else if (!world.Scenes().LoadScene(scene)) {
    std::cerr << program.name << ": no scene named " << scene << "\n";
    return 2;
  }

  if (benchFrames > 0) {
    auto& d = app->Driver();
    d.Advance(1.0f);  // past the boot scene into the first screen
    auto& stats = app->Stats();
    // stats is a reference to the app's own counters, so this removes the cost of the boot scene
    // from the averages.
    stats = {};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < benchFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      d.Step(1);
      // Only the engine step is timed here; the drawing and presenting figures are read from the
      // same counters after the loop.
      stats.updateMs +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      app->Draw(forceDraw);
    }
    const double total =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Each time is a total divided by the frame count: 300 frames in 1500 ms print as 5.000 ms.
    // The overall figure covers the whole loop, so it can exceed the sum of the three parts.
    std::cout << fmt::format(
        "{} frames at {}x{}: {:.3f} ms per frame in all (engine {:.3f}, drawing {:.3f}, present "
        "{:.3f}); {} of them looked like the frame before and were not drawn again, {} were drawn "
        "only where they changed\n",
        benchFrames, app->Width(), app->Height(), total / benchFrames, stats.updateMs / benchFrames,
        stats.drawMs / benchFrames, stats.presentMs / benchFrames, stats.skipped, stats.inParts);
    return 0;
  }

  if (!screenshot.empty()) {
    auto& d = app->Driver();
    d.backgroundWait = std::chrono::seconds(20);  // the same picture in every run, as the tour
    // The scene is built in the first frame, so even --after 0 runs that one.
    if (after > 0)
      d.Advance(static_cast<float>(after));
    else
      d.Step(1);
    // A picture that cannot be written gives status 1, so a calling script can tell it from a
    // wrong option.
    if (!app->SavePng(screenshot, &error)) {
      std::cerr << program.name << ": cannot write " << screenshot << ": " << error << "\n";
      return 1;
    }
    return 0;
  }
  // Normal play: reached only when neither a measurement nor a screenshot was asked for.
  app->Run();
  return 0;
}

}  // namespace pairpath
