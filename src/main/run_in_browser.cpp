#include "program/run_program.h"

#include <iostream>
#include <string>

#include "engine/world.h"
#include "platform/sdl_app.h"
#include "scenes/registry.h"
#include "web_probe.h"

namespace pairpath {

// The page passes no arguments, and none of the command line's pictures, tours or measurements
// runs in a browser: the browser build is only the game, which keeps its download small.
int RunProgram(const Program& program, int, char**) {
  std::string error;
  auto app = platform::SdlApp::Create({.title = program.name}, &error);
  if (!app) {
    std::cerr << error << "\n";
    return 2;
  }
  program.registerScenes(app->World().Scenes());
  app->World().Scenes().LoadScene(scenes::kBootIndex);
  ShowToProbe(*app);
  app->Run();
  return 0;
}

}  // namespace pairpath
