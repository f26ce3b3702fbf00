#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "engine/math.h"

namespace pairpath::engine {

class Node;
class World;

// Runs a world frame by frame with a fixed frame time and acts like a player: the headless test
// driver and the scripted tour both use it.
class Driver {
 public:
  explicit Driver(World& world, float frameTime = 1.0f / 30);

  World& GetWorld() { return world_; }
  double Clock() const { return clock_; }

  void Step(int frames = 1);
  // Whole frames covering at least `seconds`.
  void Advance(float seconds);
  // Requests the scene and runs the frame in which it loads. false for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);

  // Presses and releases at the centre of the node, through the same hit test as a finger, and
  // runs that frame. false (see LastError) when the node is missing, inactive, or covered by
  // something else that takes the touch.
  bool Tap(std::string_view path);
  bool PressAt(Vec2 design);
  bool ReleaseAt(Vec2 design);
  // The Esc or system back key, and runs that frame.
  void PressBack();
  // One key press, and runs that frame.
  void PressKey(Key key);
  const std::string& LastError() const { return error_; }

  // Readers; a missing node gives an empty or default value and sets LastError.
  Node* Find(std::string_view path);
  bool IsActive(std::string_view path);  // active in the hierarchy
  std::string TextOf(std::string_view path);
  Color ColorOf(std::string_view path);    // Image colour, else Text colour
  float OpacityOf(std::string_view path);  // groups, poses and the colour's alpha together

  // Called after each frame (the tour draws there).
  std::function<void()> afterFrame;
  // Before each frame, wait up to this long for the background work promised to the world's
  // main-thread queue (MainThreadQueue::Expect), so its results land in the same frame in every
  // run however long the work takes; zero (the default) waits for nothing, as a player's game.
  std::chrono::milliseconds backgroundWait{0};

 private:
  World& world_;
  float frameTime_;
  double clock_ = 0;
  std::string error_;
};

}  // namespace pairpath::engine
