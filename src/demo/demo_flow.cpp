/*
 * Runs scene changes behind a fade: a request covers the screen, the end of the cover loads the
 * scene, and the load signal uncovers it again. BootStarter loads the first screen directly,
 * without a cover.
 */
#include "demo/demo_flow.h"

#include "app/sound_manager.h"
#include "engine/node.h"
#include "engine/world.h"

namespace pairpath::demo {

DemoFlow* DemoFlow::instance = nullptr;

void DemoFlow::Awake() {
  if (instance && instance != this) {
    node()->Destroy();
    return;
  }
  instance = this;
  node()->DontDestroyOnLoad();
  listener_ = world().Scenes().sceneLoaded.Connect([this](const engine::SceneInfo&) {
    if (fade && fade->IsShowing())
      fade->Uncover(fadeTime);
  });
}

void DemoFlow::OnDestroy() {
  if (instance == this)
    instance = nullptr;
  world().Scenes().sceneLoaded.Disconnect(listener_);
}

bool DemoFlow::SceneChange(const std::string& name) {
  if (fade && fade->IsShowing())
    return false;
  if (SoundManager::instance)
    SoundManager::instance->CallSE(0);
  if (!fade)
    return world().Scenes().LoadScene(name);
  // From here true means only that the cover has begun; the result of the later load is dropped.
  fade->Cover(fadeTime, [this, name] { world().Scenes().LoadScene(name); });
  return true;
}

void BootStarter::Update(float) {
  if (done_)
    return;
  done_ = true;
  world().Scenes().LoadScene(first);
}

}  // namespace pairpath::demo
