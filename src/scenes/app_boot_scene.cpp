#include <future>
#include <vector>

#include "app/awake_manager.h"
#include "app/back_ground_data.h"
#include "app/main_manager.h"
#include "app/sound_manager.h"
#include "art/pictures.h"
#include "art/sounds.h"
#include "engine/audio_source.h"
#include "engine/image.h"
#include "engine/screen_fade.h"
#include "scenes/advert_views.h"
#include "scenes/app_scenes.h"
#include "scenes/menu_style.h"
#include "scenes/save_notice_view.h"
#include "scenes/ui.h"
#include "stages/embedded_content.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;

// Holds what lives for the whole run, then opens the title on its first frame.
void BuildAppBoot(Node* root) {
  // The sound effects are made while the backdrop is painted. The browser build has no threads
  // (a thread it starts never runs, so waiting for one never ends): there they are made in turn.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  constexpr auto kPolicy = std::launch::deferred;
#else
  constexpr auto kPolicy = std::launch::async;
#endif
  auto effects = std::async(kPolicy, [] {
    return std::vector<engine::AudioClipRef>{art::TapSound(), art::FanfareSound(),
                                             art::EraseSound(), art::RefuseSound()};
  });
  AddCamera(root);
  Node* canvas = root->AddChild("Canvas");
  canvas->size = {1080, 1920};
  // The title's background, so the one boot frame does not flash. The app manager that would
  // hand the table to a BackGroundManager wakes only after this is built.
  const BackGroundData::Data* selected = BackGroundTable().GetSelectData();
  engine::Image* backdrop = AddImage(canvas, "Backdrop", nullptr, {0, 0}, {1080, 1920});
  if (selected)
    backdrop->picture = selected->SpriteFor(*backdrop);

  Node* sound = root->AddChild("SoundManager");
  auto* source = sound->Add<engine::AudioSource>();
  source->loop = true;
  source->playOnAwake = true;
  source->volume = 0.6f;
  auto* soundManager = sound->Add<SoundManager>();
  soundManager->audioSource = source;
  soundManager->makeMusic = [] { return art::MusicLoopKept(); };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  soundManager->makeMusicInParts = [] { return art::MusicLoopKeptInParts(); };
#endif
  soundManager->seClip = effects.get();

  // The cover is a child of the manager, so both survive loads together and draw above all.
  Node* manager = root->AddChild("MainManager");
  manager->sortOrder = 1000;
  Node* fadeNode = manager->AddChild("Fade");
  fadeNode->Add<engine::Image>();
  auto* fade = fadeNode->Add<engine::ScreenFade>();
  fade->color = Color::Rgb8(14, 18, 40);
  auto* mainManager = manager->Add<MainManager>();
  mainManager->fade = fade;
  mainManager->backGroundData = &BackGroundTable();
#ifdef __EMSCRIPTEN__
  // Most of the page's first download would be answers; each mode's come when it is first used.
  mainManager->fetchAnswerTexts = true;
#else
  for (int32_t i = 0; i < kGameModeCount; ++i)
    mainManager->answerTextResources.push_back(EmbeddedAnswerText(static_cast<GameMode>(i)));
#endif
  // After the fade, so the banner stays up through scene changes, as a network's banner does.
  mainManager->addMobBanner = AddAdverts(manager);
  AddSaveNotice(manager);

  root->AddChild("AwakeManager")->Add<AwakeManager>();
}

}  // namespace pairpath::scenes
