// pairpath-demo: the engine's showcase, on the game's command line.
#include "demo/demo_scenes.h"
#include "program/run_program.h"

int main(int argc, char** argv) {
  const pairpath::Program demo{"pairpath-demo", "pairpath-demo: the engine's showcase",
                               pairpath::demo::RegisterDemoScenes, pairpath::demo::DemoTourSteps};
  return pairpath::RunProgram(demo, argc, argv);
}
