// pairpath: the game.
#include "app/app_context.h"
#include "program/run_program.h"
#include "scenes/registry.h"
#include "scenes/tour.h"

int main(int argc, char** argv) {
  // The run's shared state: every scene, the tour and the play log reach it while it lives.
  pairpath::AppContext context;
#ifdef __EMSCRIPTEN__
  // No tour in a browser (program/run_program.h), so none of its code goes into the page.
  const pairpath::Program game{"pairpath", "pairpath: a tile-pair connection puzzle",
                               pairpath::scenes::RegisterScenes, nullptr};
#else
  const pairpath::Program game{"pairpath", "pairpath: a tile-pair connection puzzle",
                               pairpath::scenes::RegisterScenes, pairpath::scenes::TourSteps,
                               /*onePerDataFolder=*/true};
#endif
  return pairpath::RunProgram(game, argc, argv);
}
