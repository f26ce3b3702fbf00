// Browser build: a read-only view of the running game for the page's browser test and for
// measuring frames there. Called from JavaScript with Module.ccall.
#include "web_probe.h"

#include <emscripten.h>

#include <string>

#include <fmt/format.h>

#include "engine/node.h"
#include "engine/world.h"

namespace pairpath::platform {

namespace {
engine::World* world = nullptr;
const FrameStats* stats = nullptr;
std::string answer;
}  // namespace

void ShowToProbe(engine::World& w, const FrameStats& s) {
  world = &w;
  stats = &s;
}

}  // namespace pairpath::platform

using pairpath::platform::answer;
using pairpath::platform::stats;
using pairpath::platform::world;

extern "C" {

// The active scene's name.
EMSCRIPTEN_KEEPALIVE const char* pairpath_scene() {
  answer = world ? world->Scenes().Active().name : "";
  return answer.c_str();
}

// "x y", the centre of an active node in canvas pixels; empty when it is missing or hidden.
EMSCRIPTEN_KEEPALIVE const char* pairpath_node_centre(const char* path) {
  answer.clear();
  if (!world)
    return answer.c_str();
  const pairpath::engine::Node* n = world->Find(path);
  if (n && n->ActiveInHierarchy()) {
    const auto p = world->DesignToScreen(n->WorldMatrix().Translation());
    answer = fmt::format("{} {}", p.x, p.y);
  }
  return answer.c_str();
}

// "frames engineMs drawMs presentMs skipped", summed since the start.
EMSCRIPTEN_KEEPALIVE const char* pairpath_frame_stats() {
  answer.clear();
  if (stats)
    answer = fmt::format("{} {} {} {} {}", stats->frames, stats->updateMs, stats->drawMs,
                         stats->presentMs, stats->skipped);
  return answer.c_str();
}
}
