// pairpath: the game.
#include "program/run_program.h"
#include "scenes/registry.h"
#include "scenes/tour.h"

int main(int argc, char** argv) {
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
