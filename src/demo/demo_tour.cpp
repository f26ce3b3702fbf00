/*
 * Lists the tour's steps in walking order: play the animation, start a flight, change to the
 * second scene and come back. Each tap relies on the screen that the steps before it have reached.
 */
#include "demo/demo_scenes.h"

namespace pairpath::demo {

using scenes::TapStep;
using scenes::TourStep;

std::vector<TourStep> DemoTourSteps() {
  std::vector<TourStep> steps;
  steps.push_back({"demo", "start", nullptr, 1.2f, "Demo", "Canvas/Buttons/Animate"});
  steps.push_back(
      {"demo", "animation", TapStep("Canvas/Buttons/Animate"), 0.2f, "Demo", "Canvas/Tiles/Hero"});
  steps.push_back(
      {"demo", "flight", TapStep("Canvas/Buttons/Fly"), 0.3f, "Demo", "Canvas/Flyers/Flyer"});
  // Still names Demo, because DemoFlow loads Demo2 only when the cover has ended.
  steps.push_back({"demo", "fade-cover", TapStep("Canvas/Buttons/Next"), 0.4f, "Demo", ""});
  steps.push_back({"demo2", "start", nullptr, 1.6f, "Demo2", "Canvas/Back"});
  steps.push_back({"demo", "back", TapStep("Canvas/Back"), 2.0f, "Demo", "Canvas/Buttons/Next"});
  return steps;
}

}  // namespace pairpath::demo
