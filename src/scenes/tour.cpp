#include "scenes/tour.h"

#include "scenes/app_tour.h"

namespace pairpath::scenes {

std::function<bool(engine::Driver&, std::string&)> TapStep(std::string path) {
  return [path](engine::Driver& d, std::string& error) {
    if (d.Tap(path))
      return true;
    error = d.LastError();
    return false;
  };
}

namespace {
// The demo screen and its second scene. Later screens add a function like this one.
void DemoSteps(std::vector<TourStep>& steps) {
  steps.push_back({"demo", "start", nullptr, 1.2f, "Demo", "Canvas/Buttons/Animate"});
  steps.push_back(
      {"demo", "animation", TapStep("Canvas/Buttons/Animate"), 0.2f, "Demo", "Canvas/Tiles/Hero"});
  steps.push_back(
      {"demo", "flight", TapStep("Canvas/Buttons/Fly"), 0.3f, "Demo", "Canvas/Flyers/Flyer"});
  steps.push_back({"demo", "fade-cover", TapStep("Canvas/Buttons/Next"), 0.4f, "Demo", ""});
  steps.push_back({"demo2", "start", nullptr, 1.6f, "Demo2", "Canvas/Back"});
  steps.push_back({"demo", "back", TapStep("Canvas/Back"), 2.0f, "Demo", "Canvas/Buttons/Next"});
}
}  // namespace

std::vector<TourStep> TourSteps() {
  std::vector<TourStep> steps;
  AppSteps(steps);
  steps.push_back({"demo", "boot", LoadStep("DemoBoot"), 0.1f, "", ""});
  DemoSteps(steps);
  return steps;
}

}  // namespace pairpath::scenes
