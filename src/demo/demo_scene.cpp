#include <fmt/format.h>

#include "app/kanji_extentions.h"
#include "app/localize_text.h"
#include "app/sound_manager.h"
#include "art/pictures.h"
#include "demo/demo_controller.h"
#include "demo/demo_flow.h"
#include "demo/demo_scenes.h"
#include "engine/animator.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/world.h"
#include "game_views/pass_move_manager.h"
#include "game_views/tap_effect_manager.h"
#include "scenes/ui.h"

namespace pairpath::demo {

using engine::AnimProp;
using engine::Clip;
using engine::Color;
using engine::Ease;
using engine::Node;
using engine::Vec2;
using scenes::AddButton;
using scenes::AddCamera;
using scenes::AddImage;
using scenes::AddLabel;
using scenes::AddLocalizedLabel;
using scenes::Place;

namespace {
const Color kInk = Color::Rgb8(36, 40, 56);
const Color kWhite = Color::White();

// A tile: body with its face on top, as the game screen will show it.
Node* AddTile(Node* parent, const std::string& name, int kind, Vec2 at, float scale) {
  Node* tile = Place(parent, name, at, {120 * scale, 148 * scale});
  AddImage(tile, "Body", art::TileBody(), {0, 0}, {120 * scale, 148 * scale});
  AddImage(tile, "Face", art::TileFace(kind), {0, 6 * scale}, {92 * scale, 92 * scale});
  return tile;
}

void AddTapEffect(Node* canvas) {
  Node* n = canvas->AddChild("TapEffect");
  auto* m = n->Add<TapEffectManager>();
  m->parent = n;
  m->effectTemplate = [](Node* parent) {
    Node* trail = parent->AddChild("Trail");
    trail->Add<TouchTrail>();
    return trail;
  };
}

// Picks the language at the moment of the call, so a text set this way keeps its language until it
// is set again.
std::string ShowLanguage(const char* jap, const char* other) {
  return LocalizeText::IsJap() ? jap : other;
}
}  // namespace

void DemoController::Start() {
  // The labels are created with empty text, so they are filled here before the first count
  // changes.
  Refresh();
  StartSequence(Beat());
}

// Loops for as long as the sequence lives. One round takes about 3.85 seconds if nobody taps:
// three of countdown, 0.35 for the way up and 0.5 of rest, which also covers the 0.3 of the way
// down.
engine::Sequence DemoController::Beat() {
  for (;;) {
    for (int left = 3; left > 0; --left) {
      beatText->text = ShowLanguage("次の合図まで ", "Next beat in ") + std::to_string(left);
      co_await engine::Wait(1.0f);
    }
    beatText->text = ShowLanguage("合図!", "Beat!");
    Animate();
    // AnimeFinish ends this wait by moving the hero on to HaiDown. A tap on Animate meanwhile
    // starts HaiUp again from time 0 and so makes the wait longer.
    co_await engine::WaitWhile([this] { return hero->CurrentState() == "HaiUp"; });
    co_await engine::Wait(0.5f);
  }
}

void DemoController::Animate() {
  hero->CrossFade("HaiUp", 0.1f);
}

// Called by the end event of the HaiUp clip. A HaiUp that is restarted before its end never gets
// here, so two quick taps can count as one finish.
void DemoController::AnimeFinish() {
  ++finished;
  hero->CrossFade("HaiDown", 0.2f);
  Refresh();
}

void DemoController::Fly() {
  if (!PassMoveManager::Instance)
    return;
  const Vec2 a = flyFrom->WorldPosition();
  const Vec2 b = flyTo->WorldPosition();
  // The path bends through a point halfway across and 260 above the start: from (-400, -800) to
  // (-80, 300) it passes (-240, -540).
  const Vec2 mid{(a.x + b.x) / 2, a.y + 260};
  // The face follows from the number of arrivals so far and stays within 1 to kTileKinds. Since
  // flights grows only on arrival, two flights started close together show the same face.
  PassMoveManager::Instance->SetUp(art::TileFace(1 + flights % art::kTileKinds), a, {mid, b},
                                   [this] {
                                     ++flights;
                                     if (SoundManager::instance)
                                       SoundManager::instance->CallSE(2);
                                     Refresh();
                                   });
}

void DemoController::ToggleMusic() {
  SoundManager* sm = SoundManager::instance;
  if (!sm)
    return;
  sm->SettingChengeBGM(!sm->bgmState);
  // Must follow the switch, because the label is read back from the sound manager's bgmState.
  Refresh();
}

void DemoController::Refresh() {
  finishedText->text = LocalizeText::IsJap() ? fmt::format("アニメーション終了: {}回", finished)
                                             : fmt::format("Animations finished: {}", finished);
  // Scaled up so that a few animations already give a number with several digits: 0 finished shows
  // 5, 1 shows 1239 and 2 shows 2473.
  kanjiText->text = (LocalizeText::IsJap() ? "漢数字で: " : "In kanji: ") +
                    KanjiExtentions::ToKansuuji(finished * 1234 + 5);
  flightText->text = LocalizeText::IsJap() ? fmt::format("到着: {}", flights)
                                           : fmt::format("Arrived: {}", flights);
  // Without a sound manager the label reads as off.
  const bool on = SoundManager::instance && SoundManager::instance->bgmState;
  musicLabel->text =
      LocalizeText::IsJap() ? (on ? "音楽 オン" : "音楽 オフ") : (on ? "Music on" : "Music off");
}

void BuildDemo(Node* root) {
  AddCamera(root);
  Node* canvas = root->AddChild("Canvas");
  canvas->size = {1080, 1920};
  AddImage(canvas, "Background", art::Background(0), {0, 0}, {1080, 1920});

  engine::Text* title = AddLocalizedLabel(canvas, "Title", "ペアパス デモ", "pairpath demo",
                                          {0, 790}, {1000, 140}, 104, kWhite);
  title->bold = true;
  title->outlineColor = Color::Rgb8(20, 24, 60);
  title->outlineWidth = 5;

  Node* panel = Place(canvas, "Panel", {0, 590}, {980, 230});
  panel->Add<engine::Image>(art::Panel());
  AddLocalizedLabel(panel, "Lead", "同じ絵柄の牌を二つ選んで消そう",
                    "Tap two matching tiles to clear them", {0, 40}, {900, 80}, 46, kInk);
  engine::Text* rich = AddLocalizedLabel(
      panel, "Rich", "<b>太字</b>と<color=#e0404aff>色付き</color>の文字",
      "<b>Bold</b> and <color=#e0404aff>coloured</color> text", {0, -50}, {900, 70}, 42, kInk);
  // The tags in the text above are meant as markup, so rich text is switched on for this label.
  rich->richText = true;

  Node* tiles = Place(canvas, "Tiles", {0, 300}, {1000, 200});
  const int kinds[] = {1, 10, 19, 28, 33, 6};
  for (int i = 0; i < 6; ++i) {
    // Leaves a gap at x = -400 + 160 * 2 = -80, which the hero fills below.
    if (i == 2)
      continue;
    AddTile(tiles, "Tile" + std::to_string(i), kinds[i], {-400.0f + 160 * i, 0}, 1.0f);
  }
  Node* hero = AddTile(tiles, "Hero", kinds[2], {-80, 0}, 1.0f);
  // The hero was added after the other five, so it is moved back between Tile1 and Tile3 to keep
  // the children in the order they stand on screen.
  hero->SetSiblingIndex(2);
  auto* anim = hero->Add<engine::Animator>();

  // Refresh and Beat use the text and hero pointers without checking them, so each one has to be
  // set before Start runs.
  auto* ctl = canvas->Add<DemoController>();
  ctl->hero = anim;
  // Added first, so the animator starts in it unless a default state is named. It has no tracks
  // and therefore holds the neutral pose.
  Clip idle;
  idle.length = 1;
  idle.loop = true;
  anim->AddState("Idle", idle);
  Clip up;
  up.length = 0.35f;
  // OutBack runs past the target before it settles, so the hero rises to about 76 at half time and
  // comes back to 70.
  up.Add(AnimProp::OffsetY, {{0, 0}, {0.35f, 70}}, Ease::OutBack)
      .Add(AnimProp::ScaleX, {{0, 1}, {0.35f, 1.15f}}, Ease::OutQuad)
      .Add(AnimProp::ScaleY, {{0, 1}, {0.35f, 1.15f}}, Ease::OutQuad)
      .AtEnd([ctl] { ctl->AnimeFinish(); });
  anim->AddState("HaiUp", up);
  Clip down;
  down.length = 0.3f;
  // Starts from the values HaiUp ends on, 70 and 1.15, so the short blend between the two clips
  // shows no jump. Change both clips together.
  down.Add(AnimProp::OffsetY, {{0, 70}, {0.3f, 0}}, Ease::InOutQuad)
      .Add(AnimProp::ScaleX, {{0, 1.15f}, {0.3f, 1}})
      .Add(AnimProp::ScaleY, {{0, 1.15f}, {0.3f, 1}});
  anim->AddState("HaiDown", down);

  ctl->finishedText = AddLabel(canvas, "Finished", "", {0, 130}, {1000, 64}, 44, kWhite);
  ctl->beatText = AddLabel(canvas, "Beat", "", {0, 60}, {1000, 64}, 40, Color::Rgb8(255, 236, 160));
  ctl->kanjiText = AddLabel(canvas, "Kanji", "", {0, -10}, {1000, 64}, 40, kWhite);
  ctl->flightText = AddLabel(canvas, "Flights", "", {0, -80}, {1000, 64}, 40, kWhite);

  Node* buttons = Place(canvas, "Buttons", {0, -430}, {1000, 560});
  const Vec2 size{460, 150};
  AddButton(buttons, "Animate", "アニメ", "Animate", {-240, 180}, size, Color::Rgb8(255, 214, 120),
            [ctl] { ctl->Animate(); });
  AddButton(buttons, "Sound", "効果音", "Sound", {240, 180}, size, Color::Rgb8(150, 220, 255), [] {
    if (SoundManager::instance)
      SoundManager::instance->CallSE(0);
  });
  AddButton(buttons, "Fanfare", "ファンファーレ", "Fanfare", {-240, 0}, size,
            Color::Rgb8(255, 170, 190), [] {
              if (SoundManager::instance)
                SoundManager::instance->CallSE(1);
            });
  AddButton(buttons, "Fly", "飛ばす", "Fly", {240, 0}, size, Color::Rgb8(170, 240, 190),
            [ctl] { ctl->Fly(); });
  engine::Button* music = AddButton(buttons, "Music", "", "", {-240, -180}, size,
                                    Color::Rgb8(220, 200, 255), [ctl] { ctl->ToggleMusic(); });
  // Refresh writes this text itself, because it depends on the music state as well as the
  // language. The label's own LocalizeText is switched off so that the two don't compete for it.
  ctl->musicLabel = music->node()->Find("Label")->Get<engine::Text>();
  music->node()->Find("Label")->Get<LocalizeText>()->SetEnabled(false);
  AddButton(buttons, "Next", "次のシーン", "Next scene", {240, -180}, size, kWhite, [] {
    if (DemoFlow::instance)
      DemoFlow::instance->SceneChange("Demo2");
  });

  ctl->flyFrom = Place(canvas, "FlyFrom", {-400, -800}, {10, 10});
  // The same spot as the hero at rest: Tiles stands at (0, 300) and the hero at (-80, 0) inside
  // it. Move them together.
  ctl->flyTo = Place(canvas, "FlyTo", {-80, 300}, {10, 10});
  Node* flyers = canvas->AddChild("Flyers");
  auto* pm = flyers->Add<PassMoveManager>();
  pm->nodeTemplate = [](Node* parent) {
    Node* n = Place(parent, "Flyer", {0, 0}, {92, 92});
    auto* img = n->Add<engine::Image>();
    // A flyer passes over the screen while the buttons are in use, so its image must not take
    // their taps.
    img->raycastTarget = false;
    auto* node = n->Add<PassMoveNode>();
    node->image = img;
    return node;
  };

  // The boot scene has already counted this launch. The footer is written once per build of the
  // scene and isn't touched by Refresh.
  const int launches = DemoStore().GetInt("DemoLaunches");
  AddLabel(canvas, "Footer",
           LocalizeText::IsJap() ? fmt::format("起動回数: {}", launches)
                                 : fmt::format("Launches: {}", launches),
           {0, -880}, {1000, 60}, 34, Color(1, 1, 1, 0.8f));

  AddTapEffect(canvas);
}

void BuildDemo2(Node* root) {
  AddCamera(root);
  Node* canvas = root->AddChild("Canvas");
  canvas->size = {1080, 1920};
  AddImage(canvas, "Background", art::Background(4), {0, 0}, {1080, 1920});
  engine::Text* title = AddLocalizedLabel(canvas, "Title", "二つ目のシーン", "Second scene",
                                          {0, 800}, {1000, 130}, 92, kWhite);
  title->outlineColor = Color::Rgb8(150, 60, 90);
  title->outlineWidth = 5;
  title->bold = true;

  Node* panel = Place(canvas, "Panel", {0, 60}, {1000, 1280});
  panel->Add<engine::Image>(art::Panel());
  // Runs one past the last index on purpose: the extra tile asks for face kTileKinds + 1 and
  // becomes the grey Block.
  for (int k = 0; k <= art::kTileKinds; ++k) {
    // Six tiles to a row, filled from the top left: k = 8 gives column 2 and row 1, which is x =
    // -80 and y = 350.
    const int col = k % 6, row = k / 6;
    const Vec2 at{-400.0f + col * 160, 520.0f - row * 170};
    Node* tile = AddTile(panel, "Kind" + std::to_string(k + 1), k + 1, at, 1.0f);
    if (k == art::kTileKinds) {
      tile->SetName("Block");
      tile->Find("Body")->Get<engine::Image>()->color = Color::Rgb8(82, 82, 82);
    }
  }
  const std::string notes(engine::Resources::Get("demo_notes"));
  // Drops the first line of the notes. Without a line break find gives npos, npos + 1 wraps to 0,
  // and the whole text is shown.
  AddLabel(canvas, "Notes", notes.substr(notes.find('\n') + 1), {0, -650}, {960, 120}, 34, kInk);
  AddButton(canvas, "Back", "もどる", "Back", {0, -820}, {460, 150}, kWhite, [] {
    if (DemoFlow::instance)
      DemoFlow::instance->SceneChange("Demo");
  });
  AddTapEffect(canvas);
}

}  // namespace pairpath::demo
