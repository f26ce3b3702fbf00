/*
 * Builds the title screen: logo, tagline, an illustration of the rule, the start and privacy
 * buttons, the sound switches and a hidden quit dialog. The start, privacy and dialog buttons call
 * methods of the TitleManager on the canvas, which also receives the nodes for the start button,
 * the loading text and the dialog. The manager is added before the widgets because their callbacks
 * capture it.
 */
#include <cmath>

#include "app/title_manager.h"
#include "art/pictures.h"
#include "engine/button.h"
#include "engine/image.h"
#include "scenes/app_scenes.h"
#include "scenes/menu_style.h"
#include "scenes/sound_switches.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {
// Every text of the title screen.
struct TitleWords {
  Words logo{"ペアパス", "pairpath"};
  Words tagline{"同じ絵柄を2回までの曲がりでつなごう",
                "Link matching tiles with two bends or fewer"};
  Words start{"スタート", "Start"};
  Words privacy{"プライバシーポリシー", "Privacy policy"};
  Words loading{"記録を読み込んでいます…", "Loading your progress…"};
  Words quit{"ペアパスを終了しますか?", "Quit pairpath?"};
  Words quitNote{"進み具合はそのたびに保存されています。", "Your progress is saved as you play."};
  Words quitYes{"終了する", "Quit"};
  Words quitNo{"つづける", "Keep playing"};
};

const Color kPath = Color::Rgb8(235, 64, 72);

Node* AddTile(Node* parent, const std::string& name, int kind, Vec2 at) {
  Node* tile = Place(parent, name, at, {120, 148});
  AddImage(tile, "Body", art::TileBody(), {0, 0}, {120, 148})->raycastTarget = false;
  AddImage(tile, "Face", art::TileFace(kind), {0, 6}, {92, 92})->raycastTarget = false;
  return tile;
}

// Draws a horizontal or vertical stretch 16 units thick that runs 8 past each end, so pieces
// meeting at a corner fill it. From (-300, 130) to (300, 130) it is 616 by 16, centred on (0,
// 130).
void AddPathPiece(Node* parent, Vec2 from, Vec2 to) {
  const Vec2 mid = (from + to) / 2;
  const Vec2 size{std::abs(to.x - from.x) + 16, std::abs(to.y - from.y) + 16};
  AddImage(parent, "Line", art::WhitePixel(), mid, size, kPath)->raycastTarget = false;
}

// Two tiles of one kind joined over the others: the rule of the game in one picture.
void AddIllustration(Node* canvas) {
  Node* board = Place(canvas, "Illustration", {0, 60}, {900, 400});
  const Vec2 a{-300, -40}, b{300, -40};
  const float top = 130;
  // The path comes before the tiles so that they cover its ends: a tile is 148 high, so 74 above
  // its centre is its top edge, and the line runs 8 further down behind it.
  AddPathPiece(board, a + Vec2{0, 74}, {a.x, top});
  AddPathPiece(board, {a.x, top}, {b.x, top});
  AddPathPiece(board, {b.x, top}, b + Vec2{0, 74});
  AddTile(board, "TileA", 7, a);
  const int middle[] = {12, 23, 31};
  // Centres at -150, 0 and 150 put tiles 120 wide 30 apart, in line with the outer pair.
  for (int i = 0; i < 3; ++i)
    AddTile(board, "Middle" + std::to_string(i), middle[i], {-150.0f + 150 * i, -40});
  AddTile(board, "TileB", 7, b);
}
// Asked on Esc or the back key where the program may end itself; above everything, over a shade
// that keeps touches off the screen below.
Node* AddQuitDialog(Node* canvas, const TitleWords& words, TitleManager* manager) {
  Node* shade = Place(canvas, "QuitDialog", {0, 0}, {1080 * 2, 1920 * 2});
  shade->Add<engine::Image>(nullptr, Color(0.03f, 0.04f, 0.12f, 0.6f));
  // With an empty handler, a tap beside the box neither quits nor closes the dialog.
  shade->Add<engine::Button>([] {});
  Node* box = Place(shade, "Box", {0, 40}, {900, 620});
  box->Add<engine::Image>(art::Panel());
  engine::Text* title =
      AddLabel(box, "Title", words.quit.Pick(), {0, 190}, {820, 110}, 64, menu::kInk);
  title->bold = true;
  AddLabel(box, "Text", words.quitNote.Pick(), {0, 50}, {820, 120}, menu::kSmallText,
           menu::kSoftInk);
  AddButton(box, "Quit", words.quitYes.jap, words.quitYes.other, {-205, -170}, {380, 150},
            Color::Rgb8(255, 170, 170), [manager] { manager->Quit(); });
  AddButton(box, "Stay", words.quitNo.jap, words.quitNo.other, {205, -170}, {380, 150},
            menu::kButton, [manager] { manager->CancelQuit(); });
  shade->SetActive(false);
  return shade;
}
}  // namespace

void BuildTitle(Node* root) {
  const TitleWords words;
  Node* canvas = AddMenuCanvas(root);
  auto* manager = canvas->Add<TitleManager>();

  AddScreenTitle(canvas, "Logo", words.logo.Pick(), {0, 560}, 150);
  engine::Text* tagline =
      AddLabel(canvas, "Tagline", words.tagline.Pick(), {0, 400}, {960, 120}, 46, Color::White());
  tagline->outlineColor = menu::kOutline;
  tagline->outlineWidth = 3;

  AddIllustration(canvas);

  manager->startButton = AddButton(canvas, "Start", words.start.jap, words.start.other, {0, -430},
                                   {640, 190}, menu::kButton, [manager] { manager->StageSelect(); })
                             ->node();
  // Takes the start button's place and height, so showing both at once would overlap them; it
  // starts hidden.
  engine::Text* loading =
      AddLocalizedLabel(canvas, "ProgressLoading", words.loading.jap, words.loading.other,
                        {0, -430}, {900, 190}, 56, Color::White());
  loading->outlineColor = menu::kOutline;
  loading->outlineWidth = 3;
  manager->progressLoading = loading->node();
  manager->progressLoading->SetActive(false);
  AddButton(canvas, "Privacy", words.privacy.jap, words.privacy.other, {0, -800}, {600, 120},
            Color(1, 1, 1, 0.85f), [manager] { manager->OpenPrivacyPolicy(); });
  AddSoundSwitches(canvas, {330, 735});
  // Added last, so its shade lies over everything built above, the sound switches included.
  manager->quitDialog = AddQuitDialog(canvas, words, manager);
}

}  // namespace pairpath::scenes
