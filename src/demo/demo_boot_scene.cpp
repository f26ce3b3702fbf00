#include "demo/demo_scenes.h"

#include "app/sound_manager.h"
#include "art/sounds.h"
#include "demo/demo_flow.h"
#include "engine/audio_source.h"
#include "engine/image.h"
#include "engine/screen_fade.h"
#include "engine/settings.h"
#include "engine/world.h"

namespace pairpath::demo {

void BuildBoot(engine::Node* root) {
  engine::World& w = root->GetWorld();
  w.MutableTime().targetFrameRate = 30;
  w.GetInput().multiTouchEnabled = false;

  engine::Node* sound = root->AddChild("SoundManager");
  auto* source = sound->Add<engine::AudioSource>();
  source->loop = true;
  source->playOnAwake = true;
  source->volume = 0.6f;
  auto* sm = sound->Add<SoundManager>();
  sm->audioSource = source;
  sm->makeMusic = [] { return art::MusicLoopKept(); };
  sm->seClip = {art::TapSound(), art::FanfareSound(), art::EraseSound(), art::RefuseSound()};

  engine::Node* fadeNode = root->AddChild("Fade");
  fadeNode->sortOrder = 1000;
  fadeNode->Add<engine::Image>();
  auto* fade = fadeNode->Add<engine::ScreenFade>();
  fadeNode->DontDestroyOnLoad();

  engine::Node* flowNode = root->AddChild("Flow");
  auto* flow = flowNode->Add<DemoFlow>();
  flow->fade = fade;

  root->AddChild("Starter")->Add<BootStarter>();

  engine::Settings& store = DemoStore();
  store.SetInt("DemoLaunches", store.GetInt("DemoLaunches") + 1);
  store.Flush();
}

}  // namespace pairpath::demo
