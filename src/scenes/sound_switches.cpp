/*
 * Builds the two sound switches, which differ only in the `music` flag. A tap runs Toggle, which
 * changes the setting in the shared SoundManager and then redraws the switch from the manager's
 * state, so the switch holds no on/off state of its own.
 */
#include "scenes/sound_switches.h"

#include "app/localize_text.h"
#include "app/sound_manager.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/text.h"
#include "scenes/menu_style.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {
const Color kOn = Color::Rgb8(255, 236, 120);
const Color kOff = Color::Rgb8(150, 156, 176);
constexpr Vec2 kSize{124, 108};

// Keeps a switch's face in step with the sound manager, which other screens may change too.
class SoundSwitch : public engine::Component {
 public:
  bool music = false;
  engine::Text* state = nullptr;
  engine::Image* face = nullptr;

  void Toggle() {
    SoundManager* sm = SoundManager::instance;
    if (!sm)
      return;
    if (music)
      sm->SettingChengeBGM(!sm->bgmState);
    else
      sm->SettingChengeSE(!sm->seState);
    // After the switch, so turning effects on is heard at once.
    sm->CallSE(0);
    // Reads the state back from the manager instead of assuming that the change took effect.
    Refresh();
  }

 protected:
  // The first refresh waits for Start because AddSwitch sets `face` and `state` only after adding
  // the component.
  void Start() override { Refresh(); }

 private:
  void Refresh() {
    const SoundManager* sm = SoundManager::instance;
    // Without a sound manager the switch shows OFF, and Toggle does nothing.
    const bool on = sm && (music ? sm->bgmState : sm->seState);
    state->text = on ? "ON" : "OFF";
    state->color = on ? menu::kInk : Color::White();
    face->color = on ? kOn : kOff;
  }
};

void AddSwitch(Node* parent, const std::string& name, const Words& words, Vec2 at, bool music) {
  Node* n = Place(parent, name, at, kSize);
  auto* face = n->Add<engine::Image>(art::StageButtonFace(), kOn);
  auto* view = n->Add<SoundSwitch>();
  view->music = music;
  view->face = face;
  n->Add<engine::Button>([view] { view->Toggle(); });
  engine::Text* label =
      AddLabel(n, "Label", words.Pick(), {0, 20}, {kSize.x - 8, 44}, 30, menu::kInk);
  label->wrap = false;
  view->state = AddLabel(n, "State", "", {0, -22}, {kSize.x - 8, 44}, 32, menu::kInk);
  view->state->bold = true;
}
}  // namespace

void AddSoundSwitches(Node* parent, Vec2 at) {
  const Words se{"効果音", "Sound"};
  const Words bgm{"音楽", "Music"};
  AddSwitch(parent, "SoundEffects", se, at, false);
  // One switch width plus a gap of 8, so 132 to the right of the first.
  AddSwitch(parent, "Music", bgm, at + Vec2{kSize.x + 8, 0}, true);
}

}  // namespace pairpath::scenes
