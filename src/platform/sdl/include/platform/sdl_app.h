#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/world.h"

namespace pairpath::platform {

struct SdlOptions {
  int width = 0;  // window size in pixels; 0 picks one that fits the display (540 x 960 offscreen)
  int height = 0;
  std::string title = "pairpath";
  // The sound device is opened once the first frame is on screen (opening it may take a tenth of
  // a second); runs that write pictures and never play in real time leave it closed.
  bool sound = true;
};

struct FrameStats {
  int frames = 0;
  double updateMs = 0;  // engine frame, summed
  double drawMs = 0;    // building and submitting the draw calls, summed
  double presentMs = 0;
  int skipped = 0;  // frames that looked like the one before and were not drawn again
  int inParts = 0;  // frames drawn only where they differ from the one before
};

// A window with a renderer and audio, driving an engine world. Without a display it runs on SDL's
// offscreen video driver (SDL_VIDEODRIVER=offscreen); without an audio device it is silent.
class SdlApp {
 public:
  // Null with a message in *error when no window can be made.
  static std::unique_ptr<SdlApp> Create(const SdlOptions& options, std::string* error);
  ~SdlApp();

  engine::World& World();
  // Fixed-step control for screenshots, the tour and tests; draws after each frame when asked.
  engine::Driver& Driver();

  // The interactive loop: real time, capped at the world's target frame rate, until the window
  // closes. In the browser it hands the loop to the page and does not return.
  void Run();
  // One real-time frame: input, the world, drawing. false once the window is closed or the program
  // asked to end (Device::RequestQuit).
  bool Frame();
  // Real-time frames draw even when they would look like the last one (for measuring).
  void SetDrawEveryFrame(bool on);
  // Draws the world as it is now and presents it; a frame that would look exactly like the one on
  // screen is skipped unless forced (window exposed, screenshots, measuring the worst case).
  void Draw(bool force = false);
  // Draws the world and writes the frame to a PNG.
  bool SavePng(const std::string& path, std::string* error);
  // Draws the world and reads the frame back as RGBA rows, top to bottom.
  bool Capture(std::vector<uint8_t>& rgba, int& width, int& height);
  // Reads back the frame as the last Draw left it, without drawing.
  bool ReadShown(std::vector<uint8_t>& rgba, int& width, int& height);
  int Width() const;
  int Height() const;
  FrameStats& Stats();
  // Textures the renderer keeps for pictures and texts.
  size_t HeldTextures() const;
  // Whether a sound device is open; false until the first real-time frame has been shown.
  bool SoundAvailable() const;

 private:
  SdlApp();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether a window can be opened at all, before trying: false (with how to run instead) when there
// is no display and no offscreen driver was asked for.
bool DisplayAvailable(std::string* howToRun);

}  // namespace pairpath::platform
