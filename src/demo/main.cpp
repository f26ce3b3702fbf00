// pairpath-demo: the engine's showcase, on the game's command line.
#include "app/app_context.h"
#include "demo/demo_scenes.h"
#include "program/run_program.h"

int main(int argc, char** argv) {
  // The run's shared state: every scene, the tour and the play log reach it while it lives.
  pairpath::AppContext context;
  const pairpath::Program demo{"pairpath-demo", "pairpath-demo: the engine's showcase",
                               pairpath::demo::RegisterDemoScenes, pairpath::demo::DemoTourSteps};
  return pairpath::RunProgram(demo, argc, argv);
}
