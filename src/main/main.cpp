// pairpath: the game.
#include "program/run_program.h"
#include "scenes/registry.h"
#include "scenes/tour.h"

int main(int argc, char** argv) {
  const pairpath::Program game{"pairpath", "pairpath: a tile-pair connection puzzle",
                               pairpath::scenes::RegisterScenes, pairpath::scenes::TourSteps,
                               /*onePerDataFolder=*/true};
  return pairpath::RunProgram(game, argc, argv);
}
