/*
 * Builds the notes, dialogs and banners of the game screen once, hidden, and hands their nodes to
 * the game manager, which can then show them by switching them active. Small helpers make the
 * shared parts: a framed box, a shaded modal and a close button. Buttons either hide their own
 * panel or call back into the manager, while texts that change during play are left empty and
 * reached through pointers stored in the manager. The manager must therefore be non-null and
 * outlive the buttons.
 */
#include "scenes/game_panels.h"

#include <vector>

#include "app/build_settings.h"
#include "app/button_sound.h"
#include "art/pictures.h"
#include "art/play_pictures.h"
#include "engine/animator.h"
#include "engine/image.h"
#include "scenes/menu_style.h"
#include "scenes/picture_when_shown.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::AnimProp;
using engine::Clip;
using engine::Color;
using engine::Ease;
using engine::Node;
using engine::Vec2;

namespace {
// Each entry holds the Japanese wording first and the other one second. Plain labels take one of
// them through Pick() while the panels are built, whereas buttons are given both.
struct PanelWords {
  Words close{"とじる", "Close"};
  Words helpTitle{"あそびかた", "How to play"};
  Words help{
      "同じ絵柄の牌を2枚えらぼう。\n2回まで曲がる線で、ほかの牌にぶつからずに"
      "つなげれば消えます。\n線は盤面の外側も通れます。\n全部消せばクリア!",
      "Tap two tiles with the same picture.\nIf a line with at most two bends joins "
      "them without crossing other tiles, both go.\nThe line may run round the edge of "
      "the board.\nClear every tile to win!"};
  Words noErase{"消せるペアがありません", "No pair can be erased"};
  Words stuck{"もう消せるペアがありません — もどすか、やりなおしで",
              "No pairs left — undo or restart"};
  Words noEraseHint{"「もどす」か「やりなおし」で続けよう", "Undo or restart to go on"};
  Words giveUp{"あきらめて答えを見ますか?", "Give up and see the answer?"};
  Words giveUpNote{"このステージは答えを見たクリアになり、チケットはもらえません。",
                   "The stage counts as solved by the answer and earns no tickets."};
  Words giveUpYes{"あきらめる", "Give up"};
  Words giveUpNo{"つづける", "Keep playing"};
  Words searching{"しらべています…", "Searching…"};
  Words cancel{"やめる", "Cancel"};
  Words clear{"クリア!", "Cleared!"};
  Words next{"つぎのステージ", "Next stage"};
  Words list{"ステージ一覧", "Stage list"};
  Words ticket{"チケットをもらいました", "You got tickets"};
  Words reviewTitle{"はじめてのクリア、おめでとう!", "Your first clear, well done!"};
  Words review{"よろしければストアで評価をお願いします。", "Would you rate the game in the store?"};
  Words enjoy{"この先のステージも楽しんでください。", "Enjoy the stages ahead."};
  Words reviewButton{"評価する", "Rate it"};
};

// At an alpha of 0.55 the board stays visible, dimmed, behind a modal.
const Color kShade = Color(0.02f, 0.03f, 0.1f, 0.55f);
const Color kClose = Color::Rgb8(230, 232, 240);

engine::Text* AddText(Node* parent, const std::string& name, const std::string& text, Vec2 at,
                      Vec2 size, float fontSize, Color color = menu::kInk) {
  return AddLabel(parent, name, text, at, size, fontSize, color);
}

// A box that takes the touches that land on it.
Node* AddBox(Node* parent, const std::string& name, Vec2 at, Vec2 size) {
  Node* box = Place(parent, name, at, size);
  box->Add<engine::Image>(art::PanelFrame());
  return box;
}

// The button sits in box but hides closes, and the two may differ: a modal passes its shade,
// because hiding the inner box alone would leave the shade blocking touches. A panel without a
// shade passes itself twice. The handler keeps the raw pointer, so closes has to live as long as
// the button.
void AddCloseButton(Node* box, Node* closes, const PanelWords& words, Vec2 at) {
  AddButton(box, "Close", words.close.jap, words.close.other, at, {360, 140}, kClose, [closes] {
    CallButtonSE();
    closes->SetActive(false);
  });
}

// A panel over a shade that keeps touches off everything below it; the shade is what shows.
Node* AddModal(Node* canvas, const std::string& name, Vec2 boxSize, Node*& box) {
  // Two nodes come back: the shade as the result, which is the one to show and hide, and the inner
  // box through the reference, which is where callers put their content.
  Node* shade = Place(canvas, name, {0, 0}, {1080, 1920});
  shade->Add<engine::Image>(art::WhitePixel(), kShade);
  box = AddBox(shade, "Box", {0, 60}, boxSize);
  shade->SetActive(false);
  return shade;
}

Node* AddHelp(Node* canvas, const PanelWords& words) {
  Node* box = nullptr;
  Node* help = AddModal(canvas, "Help", {940, 1000}, box);
  engine::Text* title = AddText(box, "Title", words.helpTitle.Pick(), {0, 390}, {860, 100}, 64);
  title->bold = true;
  AddText(box, "Text", words.help.Pick(), {0, 20}, {840, 560}, 46)->lineSpacing = 1.15f;
  AddCloseButton(box, help, words, {0, -390});
  return help;
}

// There is no shade here, so the box is its own root and the close button hides the box itself. It
// is 400 tall and centred 200 above kBoardBottom, which puts its lower edge exactly on the board's
// foot.
Node* AddNoErase(Node* canvas, const PanelWords& words) {
  // Over the foot of the board only: undo and restart stay in reach while it shows.
  Node* box = AddBox(canvas, "NoErase", {0, kBoardBottom + 200}, {960, 400});
  AddImage(box, "Sign", art::NoEraseSign(), {-300, 85}, {200, 120})->raycastTarget = false;
  engine::Text* title = AddText(box, "Title", words.noErase.Pick(), {90, 85}, {660, 90}, 50);
  title->bold = true;
  AddText(box, "Text", words.noEraseHint.Pick(), {0, -15}, {860, 70}, 42, menu::kSoftInk);
  AddCloseButton(box, box, words, {0, -115});
  box->SetActive(false);
  return box;
}

// A strip across the foot of the board, over the frame's lower edge: quiet, and every tile and
// control stays in reach.
Node* AddStuckNote(Node* canvas, const PanelWords& words) {
  // Centred 26 above the board's foot and 84 tall, the strip reaches from 16 below that edge to 68
  // above it.
  Node* note = Place(canvas, "StuckNote", {0, kBoardBottom + 26}, {940, 84});
  // Without raycastTarget off, the strip would swallow taps meant for the tiles beneath it.
  note->Add<engine::Image>(art::Panel(), Color(0.05f, 0.07f, 0.18f, 0.82f))->raycastTarget = false;
  engine::Text* text =
      AddText(note, "Text", words.stuck.Pick(), {0, 0}, {900, 70}, 40, Color::Rgb8(255, 236, 180));
  text->bold = true;
  text->wrap = false;
  auto* fade = note->Add<engine::Animator>();
  Clip in;
  in.length = 0.3f;
  in.Add(AnimProp::Alpha, {{0, 0}, {0.3f, 1}});
  fade->AddState("In", in);
  note->SetActive(false);
  return note;
}

// The two buttons work differently: No hides the dialog here, while Yes only calls GiveUp(), so
// the sound and the closing are not done in this handler.
Node* AddGiveUp(Node* canvas, MyGameManager* manager, const PanelWords& words) {
  Node* box = nullptr;
  Node* dialog = AddModal(canvas, "GiveUpDialog", {940, 640}, box);
  engine::Text* title = AddText(box, "Title", words.giveUp.Pick(), {0, 200}, {860, 100}, 56);
  title->bold = true;
  AddText(box, "Text", words.giveUpNote.Pick(), {0, 60}, {820, 140}, 42, menu::kSoftInk);
  AddButton(box, "Yes", words.giveUpYes.jap, words.giveUpYes.other, {-220, -180}, {400, 150},
            Color::Rgb8(255, 170, 170), [manager] { manager->GiveUp(); });
  AddButton(box, "No", words.giveUpNo.jap, words.giveUpNo.other, {220, -180}, {400, 150},
            menu::kButton, [dialog] {
              CallButtonSE();
              dialog->SetActive(false);
            });
  return dialog;
}

// Shown while a search runs. The button named "Close" does not hide the panel; it only asks the
// manager to cancel, so hiding it is left to the manager.
Node* AddSearchLoading(Node* canvas, MyGameManager* manager, const PanelWords& words) {
  Node* box = nullptr;
  Node* loading = AddModal(canvas, "SearchLoading", {700, 520}, box);
  Node* spinner = Place(box, "Spinner", {0, 140}, {160, 160});
  spinner->Add<engine::Image>(art::BusyIndicator(), Color::Rgb8(92, 110, 200))->raycastTarget =
      false;
  auto* spin = spinner->Add<engine::Animator>();
  // A twelfth of a turn every twelfth of a second.
  Clip turn;
  turn.length = 1;
  turn.loop = true;
  std::vector<engine::Keyframe> steps;
  // Two keys per step hold the angle still and then let it jump within a millisecond. Step 0 stays
  // at 0 degrees from 0 to about 0.082 s, and step 1 starts at 0.083 s with -30. With a single key
  // per step the spinner would glide instead of tick.
  for (int i = 0; i < 12; ++i) {
    steps.push_back({i / 12.0f, -30.0f * i});
    steps.push_back({(i + 1) / 12.0f - 0.001f, -30.0f * i});
  }
  // The last key closes the circle: -360 looks the same as the 0 at the start, so the loop shows
  // no jump.
  steps.push_back({1, -360});
  turn.Add(AnimProp::Rotation, steps);
  spin->AddState("Turn", turn);
  AddText(box, "Text", words.searching.Pick(), {0, 20}, {640, 90}, 50)->bold = true;
  AddButton(box, "Close", words.cancel.jap, words.cancel.other, {0, -160}, {360, 140}, kClose,
            [manager] {
              CallButtonSE();
              manager->CancelSearch();
            });
  return loading;
}

Node* AddSearchResult(Node* canvas, MyGameManager* manager, const PanelWords& words) {
  Node* box = nullptr;
  Node* dialog = AddModal(canvas, "SearchResult", {940, 760}, box);
  // The yellow of a clearable position needs a dark ground to be read.
  Node* plate = Place(box, "Plate", {0, 90}, {860, 440});
  plate->Add<engine::Image>(art::Panel(), Color::Rgb8(44, 50, 84));
  // Empty until the manager writes a result through searchResultText. Rich text has to stay on for
  // colour markup inside that result to work.
  engine::Text* text = AddText(plate, "Text", "", {0, 0}, {800, 400}, 48, Color::White());
  text->richText = true;
  text->lineSpacing = 1.2f;
  manager->searchResultText = text;
  AddCloseButton(box, dialog, words, {0, -270});
  return dialog;
}

// Placed relative to the board's centre together with the reward box: the banner covers from 40
// below the centre to 560 above it, and the reward from 80 to 520 below, so a gap of 40 keeps them
// apart.
Node* AddClearBanner(Node* canvas, MyGameManager* manager, const PanelWords& words,
                     const BoardLayout& layout) {
  Node* banner = Place(canvas, "ClearBanner", {0, layout.centreY + 260}, {1080, 600});
  engine::Image* ribbon = AddImage(banner, "Ribbon", nullptr, {0, 90}, {960, 360});
  ribbon->raycastTarget = false;
  // The function itself is passed, not its result, so the ribbon is not painted while the screen
  // is being built. Until the component supplies it, the image has no picture.
  ribbon->node()->Add<PictureWhenShown>(art::ClearBanner);
  engine::Text* title =
      AddLabel(banner, "Title", words.clear.Pick(), {0, 106}, {600, 150}, 110, Color::White());
  title->bold = true;
  title->wrap = false;
  title->outlineColor = Color::Rgb8(120, 20, 30);
  title->outlineWidth = 6;
  auto* pop = banner->Add<engine::Animator>();
  Clip in;
  in.length = 0.45f;
  // OutBack overshoots full size before settling at 1, which gives the pop. The alpha is already
  // full at 0.2 s, so the overshoot is seen at full strength.
  in.Add(AnimProp::ScaleX, {{0, 0.6f}, {0.45f, 1}}, Ease::OutBack)
      .Add(AnimProp::ScaleY, {{0, 0.6f}, {0.45f, 1}}, Ease::OutBack)
      .Add(AnimProp::Alpha, {{0, 0}, {0.2f, 1}});
  pop->AddState("In", in);
  // Appended rather than assigned, because nextButtons is a list that can hold Next buttons from
  // other parts of the screen too.
  manager->nextButtons.push_back(AddButton(banner, "Next", words.next.jap, words.next.other,
                                           {-235, -190}, {430, 140}, menu::kButton,
                                           [manager] { manager->GoNextStage(); }));
  AddButton(banner, "List", words.list.jap, words.list.other, {235, -190}, {430, 140}, menu::kPlain,
            [manager] { manager->StageSelect(); });
  banner->SetActive(false);
  return banner;
}

// Like the no-erase box, this panel has no shade and closes itself, so the banner's buttons above
// it stay usable while it is open.
Node* AddReward(Node* canvas, MyGameManager* manager, const PanelWords& words,
                const BoardLayout& layout) {
  Node* box = AddBox(canvas, "Reward", {0, layout.centreY - 300}, {780, 440});
  AddText(box, "Title", words.ticket.Pick(), {0, 130}, {680, 80}, 46)->bold = true;
  Node* rays = Place(box, "Rays", {-130, 20}, {300, 300});
  rays->Add<engine::Image>(nullptr, Color(1, 0.85f, 0.4f, 0.6f))->raycastTarget = false;
  rays->Add<PictureWhenShown>(art::RewardRays);
  auto* spin = rays->Add<engine::Animator>();
  Clip turn;
  turn.length = 12;
  turn.loop = true;
  // One full turn in 12 seconds, ending on an angle that looks like the first, so the loop is
  // seamless.
  turn.Add(AnimProp::Rotation, {{0, 0}, {12, -360}});
  spin->AddState("Turn", turn);
  AddImage(box, "Ticket", art::TicketPicture(), {-130, 20}, {200, 120})->raycastTarget = false;
  // The amount is left blank here; the manager fills it in through clearGetTicketNum.
  engine::Text* num = AddText(box, "Num", "", {150, 20}, {300, 120}, 96, Color::Rgb8(230, 120, 40));
  num->bold = true;
  manager->clearGetTicketNum = num;
  AddCloseButton(box, box, words, {0, -140});
  box->SetActive(false);
  return box;
}

Node* AddReview(Node* canvas, MyGameManager* manager, const PanelWords& words) {
  Node* box = nullptr;
  Node* dialog = AddModal(canvas, "ReviewDialog", {940, 640}, box);
  AddText(box, "Title", words.reviewTitle.Pick(), {0, 200}, {860, 100}, 52)->bold = true;
  // With no store address in this build there is nothing to rate: no button that could only fail.
  const bool store = !BuildSettings::StorePageUrl().empty();
  // The same flag picks the wording and the buttons, so the text never asks for a rating when the
  // Rate button is hidden.
  AddText(box, "Text", (store ? words.review : words.enjoy).Pick(), {0, 70}, {820, 120}, 44,
          menu::kSoftInk);
  Node* rate = AddButton(box, "Rate", words.reviewButton.jap, words.reviewButton.other,
                         {-220, -180}, {400, 150}, menu::kButton, [manager] { manager->Review(); })
                   ->node();
  // Without a store page the close button stands alone in the middle, at x 0. With one it moves to
  // 220, mirroring Rate at -220.
  if (!store) {
    rate->SetActive(false);
    AddCloseButton(box, dialog, words, {0, -180});
  } else {
    AddCloseButton(box, dialog, words, {220, -180});
  }
  // Set in both cases, so the manager has a valid node even when the button is hidden.
  manager->reviewButton = rate;
  return dialog;
}
}  // namespace

// The words can be a local because the button handlers capture only node and manager pointers,
// never the words. Siblings added later lie on top, so the order matters: the review dialog covers
// the banner and the reward, and the search panel, added last, covers the rest.
void AddGamePanels(Node* canvas, MyGameManager* manager, const BoardLayout& layout) {
  const PanelWords words;
  manager->stuckNote = AddStuckNote(canvas, words);
  manager->noEraseDialog = AddNoErase(canvas, words);
  manager->clearObje = AddClearBanner(canvas, manager, words, layout);
  manager->clearGetTicketRoot = AddReward(canvas, manager, words, layout);
  manager->searchResultDialog = AddSearchResult(canvas, manager, words);
  manager->giveUpDialog = AddGiveUp(canvas, manager, words);
  manager->reviewDialog = AddReview(canvas, manager, words);
  manager->helpDialog = AddHelp(canvas, words);
  manager->searchLoading = AddSearchLoading(canvas, manager, words);
  // This copies the pointers, so it must come after the assignments above. The stuck note, the
  // clear banner and the search panel are not in the list, and a new dialog does not join it by
  // itself.
  manager->panels = {manager->noEraseDialog,      manager->clearGetTicketRoot,
                     manager->searchResultDialog, manager->giveUpDialog,
                     manager->reviewDialog,       manager->helpDialog};
}

}  // namespace pairpath::scenes
