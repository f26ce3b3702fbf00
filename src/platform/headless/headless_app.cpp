/*
 * Builds an engine world on a silent audio device, together with the driver that steps it.
 */
#include "platform/headless_app.h"

#include "platform/desktop_services.h"

namespace pairpath::platform {

namespace {
std::unique_ptr<engine::World> MakeWorld(engine::SilentAudio*& audio) {
  auto device = std::make_unique<engine::SilentAudio>();
  // Taken before the move, which hands ownership to the World and leaves device null.
  audio = device.get();
  return std::make_unique<engine::World>(std::move(device));
}
}  // namespace

HeadlessApp::HeadlessApp(float frameTime, int screenWidth, int screenHeight)
    : world_(MakeWorld(audio_)), driver_(*world_, frameTime) {
  world_->GetDevice().SetScreenSize(screenWidth, screenHeight);
  world_->GetDevice().SetServices(MakeDesktopServices());
}

}  // namespace pairpath::platform
