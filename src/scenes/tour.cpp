/*
 * Supplies the tour's list of steps, and a maker of tap steps that pass on the driver's last error
 * when a tap fails.
 */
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

std::vector<TourStep> TourSteps() {
  std::vector<TourStep> steps;
  AppSteps(steps);
  return steps;
}

}  // namespace pairpath::scenes
