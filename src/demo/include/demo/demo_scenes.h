#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "scenes/tour.h"

namespace pairpath::demo {

// The engine's showcase: an animation with an end call, a timed sequence, sounds, a flight along
// a path and a faded change to a second scene. It is a program of its own (pairpath-demo); nothing
// of it ships in the game.
void BuildBoot(engine::Node* root);
void BuildDemo(engine::Node* root);
void BuildDemo2(engine::Node* root);

// DemoBoot at build index 0, then Demo and Demo2, and the texts they use.
void RegisterDemoScenes(engine::SceneManager& scenes);
// The walk of the demo's tour, from DemoBoot.
std::vector<scenes::TourStep> DemoTourSteps();

// The demo's own store, demo.sqlite3 beside the player's settings (in memory when there is no
// data folder), so the demo never writes into the player's progress.
engine::Settings& DemoStore();

}  // namespace pairpath::demo
