/*
 * Builds the stage select screen: title, progress caption, button grid, pager and legend.
 * StageSelectManager gets the grid node, the spacing and a template that makes one button per
 * call; the arrows and the back button call into it. Each button carries the parts for all four
 * states at once, grouped into lists on its StageSelectNode, so changing state means switching
 * nodes on and off rather than rebuilding.
 */
#include <fmt/format.h>

#include "app/stage_progress.h"
#include "app/stage_select_manager.h"
#include "app/stage_select_node.h"
#include "art/menu_pictures.h"
#include "engine/group.h"
#include "engine/image.h"
#include "scenes/app_scenes.h"
#include "scenes/menu_style.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {
// Every text of the stage select besides the mode titles, which the controller sets.
struct StageSelectWords {
  // {0} is the cleared count and {1} the total. The pattern is chosen at run time, so a wrong
  // placeholder in either language fails only when the caption is formatted.
  Words cleared{"クリア {0}/{1}", "Cleared {0}/{1}"};
  Words locked{"未開放", "Locked"};
  Words next{"挑戦中", "Next"};
  Words clear{"クリア", "Cleared"};
  Words perfect{"パーフェクト", "Perfect"};
};

constexpr float kButtonSize = 212;
constexpr float kInterval = 240;

engine::Image* AddFace(Node* button, const std::string& name, Color color) {
  engine::Image* face =
      AddImage(button, name, art::StageButtonFace(), {0, 0}, {kButtonSize, kButtonSize}, color);
  // Leaves touches to the button on the parent node, whichever face is showing.
  face->raycastTarget = false;
  return face;
}

engine::Image* AddGlyph(Node* parent, const std::string& name, art::Glyph glyph, Vec2 at,
                        float size, Color color) {
  engine::Image* g = AddImage(parent, name, art::MenuGlyph(glyph), at, {size, size}, color);
  g->raycastTarget = false;
  return g;
}

// One stage button. Besides its colour, every state has its own shape: a lock, a play mark, a
// check, and a star on top of the check.
StageSelectNode* MakeStageButton(Node* parent, int number) {
  Node* n = Place(parent, "Button" + std::to_string(number), {0, 0}, {kButtonSize, kButtonSize});
  auto* group = n->Add<engine::Group>(0.0f);
  auto* stage = n->Add<StageSelectNode>();
  stage->canvasGroup = group;
  n->Add<engine::Button>([stage] { stage->Select(); });

  // All four faces lie on the same spot at the same size, and later ones cover earlier ones, so
  // PerfectFace hides ClearFace when both are active.
  Node* lockFace = AddFace(n, "LockFace", menu::kLocked)->node();
  Node* selectFace = AddFace(n, "SelectFace", menu::kAccent)->node();
  Node* clearFace = AddFace(n, "ClearFace", menu::kCleared)->node();
  Node* perfectFace = AddFace(n, "PerfectFace", menu::kGold)->node();

  engine::Text* label = AddLabel(n, "Number", "", {0, 22}, {190, 100}, 76, Color::White());
  label->bold = true;
  label->outlineColor = Color(0, 0, 0, 0.35f);
  label->outlineWidth = 4;
  label->wrap = false;
  stage->text = label;

  const Vec2 mark{0, -58};
  Node* lock = AddGlyph(n, "Lock", art::Glyph::Lock, mark, 60, Color(1, 1, 1, 0.9f))->node();
  Node* play = AddGlyph(n, "Play", art::Glyph::Play, mark, 56, Color::White())->node();
  Node* check = AddGlyph(n, "Check", art::Glyph::Check, mark, 64, Color::White())->node();
  Node* star =
      AddGlyph(n, "Star", art::Glyph::Star, {78, 78}, 84, Color::Rgb8(255, 236, 120))->node();
  // A child of the star, so it appears and disappears with it and needs no place in the lists
  // below.
  AddGlyph(star, "Shine", art::Glyph::Star, {0, 0}, 56, Color::Rgb8(255, 170, 30));

  // Each list pairs a face with its mark. The check is listed only under `clearObje`, so a perfect
  // stage shows it beneath the star only if the clear list is active too.
  stage->lockObje = {lockFace, lock};
  stage->selectObje = {selectFace, play};
  stage->clearObje = {clearFace, check};
  stage->perfectClearObje = {perfectFace, star};
  return stage;
}

void AddLegend(Node* canvas, const StageSelectWords& words) {
  Node* legend = Place(canvas, "Legend", {0, -840}, {1080, 160});
  struct Item {
    const Words* words;
    Color color;
    art::Glyph glyph;
  };
  // Uses the same colours and glyphs as the buttons; a change to a state's look in MakeStageButton
  // has to be repeated here.
  const Item items[] = {{&words.locked, menu::kLocked, art::Glyph::Lock},
                        {&words.next, menu::kAccent, art::Glyph::Play},
                        {&words.clear, menu::kCleared, art::Glyph::Check},
                        {&words.perfect, menu::kGold, art::Glyph::Star}};
  for (int i = 0; i < 4; ++i) {
    // Centres at -405, -135, 135 and 405: four items 270 apart fill the width of 1080 evenly.
    const float x = -405.0f + 270 * i;
    Node* item = Place(legend, "Item" + std::to_string(i), {x, 0}, {260, 160});
    AddImage(item, "Face", art::StageButtonFace(), {0, 36}, {84, 84}, items[i].color)
        ->raycastTarget = false;
    AddGlyph(item, "Glyph", items[i].glyph, {0, 38}, 46, Color::White());
    engine::Text* t = AddLabel(item, "Label", items[i].words->Pick(), {0, -40}, {264, 60},
                               menu::kSmallText, Color::White());
    t->outlineColor = menu::kOutline;
    t->outlineWidth = 3;
    t->wrap = false;
  }
}
}  // namespace

void BuildStageSelect(Node* root) {
  const StageSelectWords words;
  Node* canvas = AddMenuCanvas(root);
  auto* manager = canvas->Add<StageSelectManager>();

  AddBackButton(canvas, [manager] { manager->StageTypeSelect(); });
  manager->titleText = AddScreenTitle(canvas, "Title", "", {60, 820}, 76);

  // One value serves as both the range that is counted and the total shown, so the two numbers in
  // the caption agree.
  const int32_t length = manager->Length();
  engine::Text* cleared =
      AddLabel(canvas, "Cleared",
               fmt::format(fmt::runtime(words.cleared.Pick()), CountLeadingCleared(length), length),
               {60, 722}, {800, 70}, 46, Color::White());
  cleared->outlineColor = menu::kOutline;
  cleared->outlineWidth = 3;

  // -1.5 * 240 = -360, which centres a row of four: buttons at -360, -120, 120 and 360.
  Node* grid = Place(canvas, "Grid", {-1.5f * kInterval, 530}, {10, 10});
  manager->content = grid;
  manager->interval = kInterval;
  // Captures the manager by pointer because the template is called after this lambda is stored.
  // The number in the node's name is how many nodes the manager holds at that moment.
  manager->nodeTemplate = [manager](Node* parent) {
    return MakeStageButton(parent, static_cast<int>(manager->nodeList.size()));
  };

  Node* pager = Place(canvas, "Pager", {0, -650}, {1080, 170});
  AddGlyphButton(pager, "Prev", art::Glyph::ArrowLeft, {-330, 0}, menu::kThumb, menu::kPlain,
                 [manager] { manager->TabChenge(-1); });
  AddGlyphButton(pager, "Next", art::Glyph::ArrowRight, {330, 0}, menu::kThumb, menu::kPlain,
                 [manager] { manager->TabChenge(+1); });
  manager->tabText = AddScreenTitle(pager, "Tab", "", {0, 0}, 64);
  // AddScreenTitle makes a box 860 wide, which would reach over both arrows. At 420 it ends at 210
  // on each side, clear of the arrows' inner edges at 255.
  manager->tabText->node()->size = {420, 110};

  AddLegend(canvas, words);
}

}  // namespace pairpath::scenes
