// Browser build: a narrow view of the running game for the page's browser test and for measuring
// frames there, called from JavaScript with Module.ccall. Each answer is a string, valid until
// the next call.
#include "web_probe.h"

#include <emscripten.h>

#include <string>

#include <fmt/format.h>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/world.h"
#include "game/my_game_manager.h"
#include "scenes/game_probe.h"

namespace pairpath {

namespace {
platform::SdlApp* app = nullptr;
std::string answer;

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}
}  // namespace

void ShowToProbe(platform::SdlApp& a) {
  app = &a;
}

}  // namespace pairpath

using pairpath::Answer;
using pairpath::app;

extern "C" {

// The active scene's name.
EMSCRIPTEN_KEEPALIVE const char* pairpath_scene() {
  return Answer(app ? app->World().Scenes().Active().name : "");
}

// "x y", the centre of a node in canvas pixels, when a tap there would reach it (it is active and
// nothing covers it, such as a fade); empty otherwise.
EMSCRIPTEN_KEEPALIVE const char* pairpath_tappable(const char* path) {
  if (!app)
    return Answer("");
  auto& world = app->World();
  pairpath::engine::Node* n = world.Find(path);
  if (!n || !n->ActiveInHierarchy())
    return Answer("");
  const auto centre = n->WorldMatrix().Translation();
  pairpath::engine::Node* hit = world.GetInput().HitTest(centre);
  if (!hit || !(hit->IsDescendantOf(n) || n->IsDescendantOf(hit)))
    return Answer("");
  const auto p = world.DesignToScreen(centre);
  return Answer(fmt::format("{} {}", p.x, p.y));
}

// "1" when the node is shown (active with all its parents), "" otherwise.
EMSCRIPTEN_KEEPALIVE const char* pairpath_shown(const char* path) {
  pairpath::engine::Node* n = app ? app->World().Find(path) : nullptr;
  return Answer(n && n->ActiveInHierarchy() ? "1" : "");
}

// The node path of the tile at row y, column x of the game board, "" without one.
EMSCRIPTEN_KEEPALIVE const char* pairpath_tile(int y, int x) {
  if (app)
    if (const auto* game = pairpath::scenes::FindGame(app->World()))
      return Answer(pairpath::scenes::TilePath(*game, {y, x}));
  return Answer("");
}

// The text a node shows, "" when it has none.
EMSCRIPTEN_KEEPALIVE const char* pairpath_text(const char* path) {
  pairpath::engine::Node* n = app ? app->World().Find(path) : nullptr;
  auto* text = n ? n->Get<pairpath::engine::Text>() : nullptr;
  return Answer(text ? text->text : "");
}

// "frames engineMs drawMs presentMs skipped", summed since the start.
EMSCRIPTEN_KEEPALIVE const char* pairpath_frame_stats() {
  if (!app)
    return Answer("");
  const auto& s = app->Stats();
  return Answer(
      fmt::format("{} {} {} {} {}", s.frames, s.updateMs, s.drawMs, s.presentMs, s.skipped));
}

// 1: every frame is drawn even when it would look like the one before (for measuring); 0: not.
EMSCRIPTEN_KEEPALIVE const char* pairpath_draw_every_frame(int on) {
  if (app)
    app->SetDrawEveryFrame(on != 0);
  return Answer(app ? "ok" : "");
}

// Milliseconds the last solvability search of the game screen took.
EMSCRIPTEN_KEEPALIVE const char* pairpath_last_search_ms() {
  return Answer(fmt::format("{}", pairpath::MyGameManager::lastSearchMs));
}

// A stored integer of the game's settings, "" when the key is not there.
EMSCRIPTEN_KEEPALIVE const char* pairpath_setting(const char* key) {
  if (!app || !app->World().GetSettings().HasKey(key))
    return Answer("");
  return Answer(std::to_string(app->World().GetSettings().GetInt(key)));
}
}
