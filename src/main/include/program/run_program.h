#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "scenes/tour.h"

namespace pairpath {

// What sets one program apart from another built on the same command line: its scenes (build
// index 0 is where it starts) and the walk of its tour.
struct Program {
  std::string name;  // in messages and the window title
  std::string description;
  std::function<void(engine::SceneManager&)> registerScenes;
  std::function<std::vector<scenes::TourStep>()> tourSteps;
  // Refuses to start (status 1) while another copy runs on the same data folder.
  bool onePerDataFolder = false;
};

// The shared command line (--screenshot, --tour, --measure-frames, ...); the process exit code.
int RunProgram(const Program& program, int argc, char** argv);

}  // namespace pairpath
