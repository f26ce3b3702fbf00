/*
 * Builds the game screen as a node tree and ties it to one MyGameManager. BuildGame makes the
 * canvas, adds the manager to it and works out one BoardLayout from the stage source; the board,
 * header, control and panel builders then get that manager, so it must exist before they run. They
 * store nodes, labels and buttons in its fields, and the buttons' callbacks call back into it.
 * Tiles and line pieces are handed over as two templates, which the manager can run for a parent
 * of its choice. A tile's animation clips report their end to the tile itself.
 */
#include <algorithm>

#include "app/load_main_starter.h"
#include "app/localize_text.h"
#include "art/menu_pictures.h"
#include "art/pictures.h"
#include "art/play_pictures.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/image.h"
#include "game/my_game_manager.h"
#include "scenes/app_scenes.h"
#include "scenes/game_layout.h"
#include "scenes/game_panels.h"
#include "scenes/menu_style.h"
#include "scenes/sound_switches.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::AnimProp;
using engine::Clip;
using engine::Color;
using engine::Ease;
using engine::Node;
using engine::Vec2;

namespace {
// The controls' texts; the panels keep theirs in game_panels.cpp.
struct GameWords {
  Words undo{"もどす", "Undo"};
  Words restart{"やりなおし", "Restart"};
  Words hint{"ヒント", "Hint"};
  Words giveUp{"あきらめる", "Give up"};
  Words help{"あそびかた", "How to play"};
  Words search{"しらべる", "Search"};
  Words next{"つぎへ", "Next"};
};

const Color kUndo = Color::Rgb8(150, 220, 255);
const Color kRestart = Color::Rgb8(255, 214, 120);
const Color kHintBody = Color::Rgb8(52, 58, 92);
const Color kGiveUp = Color::Rgb8(255, 170, 170);
const Color kAnswer = Color::Rgb8(170, 240, 190);
const Color kSearch = Color::Rgb8(220, 200, 255);
// The last value is the opacity: at 0.42 the chosen background still shows through.
const Color kFelt = Color(0.06f, 0.09f, 0.22f, 0.42f);
// A raised tile's blue is taken down to this share: a warm, golden tile.
constexpr float kRaisedBlue = 0.62f;

// Raise, lower, vanish and come back, on the tile's picture only: the tap area stays put.
void AddTileStates(engine::Animator* anim, BlockObje* block, float lift) {
  // Shared by every clip below except Rest, so the tile is told when a pose change is over. It
  // holds a plain pointer to the tile; the animator sits on a child of that tile's node.
  const auto end = [block] { block->AnimeFinish(); };
  Clip rest;
  rest.length = 0.1f;
  anim->AddState("Rest", rest);
  anim->defaultState = "Rest";
  Clip up;
  up.length = 0.16f;
  // Raised and warmed, so the selection reads at a glance on a crowded board.
  up.Add(AnimProp::OffsetY, {{0, 0}, {0.16f, lift}}, Ease::OutQuad)
      .Add(AnimProp::ScaleX, {{0, 1}, {0.16f, 1.08f}}, Ease::OutQuad)
      .Add(AnimProp::ScaleY, {{0, 1}, {0.16f, 1.08f}}, Ease::OutQuad)
      .Add(AnimProp::TintB, {{0, 1}, {0.16f, kRaisedBlue}})
      .AtEnd(end);
  anim->AddState("HaiUp", up);
  // Starts from exactly the pose HaiUp ends in: offset lift, scale 1.08, blue at kRaisedBlue.
  // Erase and the refuse clip start there too, and Reverse ends there, so a change to the raised
  // pose must be made in all five clips or the tile jumps between them.
  Clip down;
  down.length = 0.14f;
  down.Add(AnimProp::OffsetY, {{0, lift}, {0.14f, 0}}, Ease::InOutQuad)
      .Add(AnimProp::ScaleX, {{0, 1.08f}, {0.14f, 1}})
      .Add(AnimProp::ScaleY, {{0, 1.08f}, {0.14f, 1}})
      .Add(AnimProp::TintB, {{0, kRaisedBlue}, {0.14f, 1}})
      .AtEnd(end);
  anim->AddState("HaiDown", down);
  // Leaves from the raised pose and goes on upwards while it grows and fades: with a lift of 16.8
  // it ends at about 26.9. The two equal tint keys hold the warm colour to the end.
  Clip erase;
  erase.length = 0.3f;
  erase.Add(AnimProp::OffsetY, {{0, lift}, {0.3f, lift * 1.6f}}, Ease::OutQuad)
      .Add(AnimProp::ScaleX, {{0, 1.08f}, {0.3f, 1.3f}}, Ease::OutQuad)
      .Add(AnimProp::ScaleY, {{0, 1.08f}, {0.3f, 1.3f}}, Ease::OutQuad)
      .Add(AnimProp::Alpha, {{0, 1}, {0.3f, 0}}, Ease::InQuad)
      .Add(AnimProp::TintB, {{0, kRaisedBlue}, {0.3f, kRaisedBlue}})
      .AtEnd(end);
  anim->AddState("Erase", erase);
  // Runs from Erase's last pose back to the raised one, not to rest, so the tile still needs
  // HaiDown to lie flat. It is fully opaque at 0.2 s, before the movement ends, and OutBack
  // carries the scale slightly past 1.08 before it settles.
  Clip back;
  back.length = 0.26f;
  back.Add(AnimProp::OffsetY, {{0, lift * 1.6f}, {0.26f, lift}}, Ease::OutQuad)
      .Add(AnimProp::ScaleX, {{0, 1.3f}, {0.26f, 1.08f}}, Ease::OutBack)
      .Add(AnimProp::ScaleY, {{0, 1.3f}, {0.26f, 1.08f}}, Ease::OutBack)
      .Add(AnimProp::Alpha, {{0, 0}, {0.2f, 1}})
      .Add(AnimProp::TintB, {{0, kRaisedBlue}, {0.26f, kRaisedBlue}})
      .AtEnd(end);
  anim->AddState("Reverse", back);
  // A small shake where the tile stays raised: the pair it was tried with has no path.
  Clip refuse;
  refuse.length = 0.3f;
  // The swing follows the lift, so it suits any pitch. A lift of 16.8 gives 7.56, and the keys run
  // -7.56, 7.56, -4.5, 2.3 and 0: the shake dies away and leaves the tile centred.
  const float a = lift * 0.45f;
  refuse
      .Add(AnimProp::OffsetX,
           {{0, 0}, {0.05f, -a}, {0.11f, a}, {0.17f, -a * 0.6f}, {0.23f, a * 0.3f}, {0.3f, 0}})
      .Add(AnimProp::OffsetY, {{0, lift}, {0.3f, lift}})
      .Add(AnimProp::ScaleX, {{0, 1.08f}, {0.3f, 1.08f}})
      .Add(AnimProp::ScaleY, {{0, 1.08f}, {0.3f, 1.08f}})
      .Add(AnimProp::TintB, {{0, kRaisedBlue}, {0.3f, kRaisedBlue}})
      .AtEnd(end);
  anim->AddState(BlockObje::kRefuseState, refuse);
}

// A slow pulse for the ring round a tile. The first and last keys are equal, so the loop has no
// visible jump.
void AddEqualEffect(engine::Animator* anim) {
  Clip effect;
  effect.length = 0.9f;
  effect.loop = true;
  effect.Add(AnimProp::Alpha, {{0, 0.55f}, {0.45f, 1}, {0.9f, 0.55f}}, Ease::InOutQuad)
      .Add(AnimProp::ScaleX, {{0, 1}, {0.45f, 1.06f}, {0.9f, 1}}, Ease::InOutQuad)
      .Add(AnimProp::ScaleY, {{0, 1}, {0.45f, 1.06f}, {0.9f, 1}}, Ease::InOutQuad);
  anim->AddState(BlockObje::kEqualState, effect);
}

// Adds a picture that takes no touches, so it can lie over a button without blocking it. The
// picture may be null when it is to be set later, as for a tile's face.
engine::Image* AddPicture(Node* parent, const std::string& name, engine::PictureRef picture,
                          Vec2 at, Vec2 size, Color color = Color::White()) {
  engine::Image* img = AddImage(parent, name, std::move(picture), at, size, color);
  img->raycastTarget = false;
  return img;
}

// One board cell: the whole cell pitch takes the touch, the picture moves inside it.
BlockObje* MakeTile(Node* parent, const BoardLayout& layout) {
  const Vec2 cell{layout.intervalX, layout.intervalY};
  Node* n = Place(parent, "Hai", {0, 0}, cell);
  auto* block = n->Add<BlockObje>();
  // Slightly smaller than the cell, so a thin seam shows between tiles although their touch areas
  // meet. A pitch of 100 by 120 gives a body of 97 by 116.4.
  const Vec2 body{layout.intervalX * 0.97f, layout.intervalY * 0.97f};
  // The tile pictures are drawn for a 120-wide body.
  const float k = body.x / 120;
  // The body carries the animations: its pose moves and fades everything on it, and its tint
  // warms the body of a raised tile while the face keeps its colours.
  block->hai = AddPicture(n, "Body", art::TileBody(), {0, 0}, body);
  Node* view = block->hai->node();
  block->animator = view->Add<engine::Animator>();
  AddTileStates(block->animator, block, layout.intervalY * 0.14f);

  // The ring is fitted to the body on each axis separately: k cancels out of the height, which
  // leaves 192 * body.y / 148. For a body of 97 by 116.4 it is about 132.6 wide and 151 high.
  Node* ring = Place(view, "Equal", {0, 0}, {164 * k, 192 * k * body.y / (148 * k)});
  ring->Add<engine::Image>(art::EqualKindEffect(), art::kEqualKind)->raycastTarget = false;
  block->equalObjeAnimetor = ring->Add<engine::Animator>();
  AddEqualEffect(block->equalObjeAnimetor);
  ring->SetActive(false);

  // Siblings draw in the order they are added, so the glow and the filler lie under the face, and
  // the number plate, added last, lies over them. Both start hidden.
  Node* hint = AddPicture(view, "HintGlow", art::HintGlow(), {0, 0}, body, art::kHintGlow)->node();
  hint->SetActive(false);
  block->hintGlow = hint;
  Node* filler = AddPicture(view, "Filler", art::AnswerFiller(), {0, 0}, body)->node();
  filler->SetActive(false);
  block->answerFiller = filler;

  const float face = layout.intervalX * 0.74f;
  // Made without a picture, as nothing passed to this function tells the tile's kind.
  block->image = AddPicture(view, "Face", nullptr, {0, layout.intervalY * 0.035f}, {face, face});
  // The plain place and size are kept beside the numbered ones below, so the face can return to
  // them when the number goes.
  block->faceAt = block->image->node()->localPosition;
  block->faceSize = block->image->node()->size;
  // While a number shows, the face moves up and shrinks a little, and the number takes a strip at
  // the foot of the body's top face: nothing covers the face at any pitch.
  const float p = layout.intervalX;
  // With a pitch of 100 the face is centred at 18 and 56 high, so it covers -10 to 46. The number
  // strip is centred at -27.5 and 29 high, covering -42 to -13, which leaves 3 units between them.
  // Change these shares together.
  block->numberedFaceAt = {0, 0.18f * p};
  block->numberedFaceSize = {0.56f * p, 0.56f * p};
  Node* answer = Place(view, "Answer", {0, -0.275f * p}, {0.66f * p, 0.29f * p});
  AddPicture(answer, "Plate", art::AnswerPlate(), {0, 0}, answer->size);
  block->answerText = AddLabel(answer, "Number", "", {0, 0.01f * p}, answer->size, 0.27f * p);
  block->answerText->bold = true;
  block->answerText->wrap = false;
  answer->SetActive(false);
  block->answerRoot = answer;

  // The button is on the cell node, outside the animated body, while its pressed tint goes to the
  // body picture.
  auto* button = n->Add<engine::Button>([block] { block->OnPointerUp(); });
  button->target = block->hai;
  button->pressedTint = Color(0.88f, 0.88f, 0.88f, 1);
  return block;
}

LineObje* MakeLinePiece(Node* parent, const BoardLayout& layout) {
  const float w = layout.intervalX, h = layout.intervalY;
  const float t = w * art::kLineArmWidth;
  Node* n = Place(parent, "Line", {0, 0}, {w, h});
  auto* line = n->Add<LineObje>();
  // Arms 0 to 3 point up, right, down and left, and code that reads lines[i] depends on this
  // order. Each is half a pitch long and centred a quarter pitch out: for a cell of 100 by 120,
  // arm 0 covers y from 0 to 60 and arm 1 covers x from 0 to 50. Arms of neighbouring cells
  // therefore meet at the shared edge.
  const Vec2 at[4] = {{0, -h / 4}, {w / 4, 0}, {0, h / 4}, {-w / 4, 0}};
  const Vec2 size[4] = {{t, h / 2}, {w / 2, t}, {t, h / 2}, {w / 2, t}};
  for (int i = 0; i < 4; ++i)
    line->lines[i] = AddPicture(n, "Arm" + std::to_string(i), art::WhitePixel(), at[i], size[i]);
  const float dot = w * art::kLineCentreSize;
  line->center = AddPicture(n, "Center", art::LineCentre(), {0, 0}, {dot, dot});
  line->animator = n->Add<engine::Animator>();
  Clip idle;
  idle.length = 1;
  idle.loop = true;
  line->animator->AddState("Idle", idle);
  // The path stays fully visible for 0.15 s, then fades until 0.5 s. Only at the end is Hide()
  // called on the piece, so the fade is not cut short.
  Clip hide;
  hide.length = 0.5f;
  hide.Add(AnimProp::Alpha, {{0, 1}, {0.15f, 1}, {0.5f, 0}}, Ease::InQuad).AtEnd([line] {
    line->Hide();
  });
  line->animator->AddState("Hide", hide);
  return line;
}

Node* AddBoard(Node* canvas, MyGameManager* manager, const BoardLayout& layout) {
  Node* board = Place(canvas, "Board", {0, layout.centreY}, {kDesignBoardWidth, layout.boxHeight});
  // Takes the taps on the board that no tile's own button takes.
  board->Add<engine::Button>([manager] { manager->EmptyPointTap(); });
  // Under the play area and the frame's shown part, so a path round the edge runs on it too.
  const float feltFrame = 0.4f;
  // Rows and columns include the empty frame. With 10 columns and a pitch of 100 the felt is 940
  // wide: 800 for the eight playing columns and 70 more on each side. The width is capped at that
  // of the canvas.
  AddPicture(board, "Felt", art::Panel(), {0, 0},
             {std::min(1080.0f, layout.intervalX * (layout.columns - 1 + feltFrame)),
              layout.intervalY * (layout.rows - 1 + feltFrame)},
             kFelt);
  // Row i sits one row spacing higher than a centred grid would.
  Node* content = Place(board, "Content", {0, -layout.intervalY}, {10, 10});
  manager->content = content;
  // Must be the same pitch the templates below use, or tiles would be spaced differently from
  // their size.
  manager->interval_X = layout.intervalX;
  manager->interval_Y = layout.intervalY;
  // The layout is copied into both templates, because they can run after BuildGame has returned
  // and its local layout is gone.
  manager->blockTemplate = [layout](Node* parent) { return MakeTile(parent, layout); };
  manager->lineObjeTemplate = [layout](Node* parent) { return MakeLinePiece(parent, layout); };
  // Over the tiles and their paths; the controller keeps it the last child of the content.
  Node* cursor =
      Place(content, "KeyCursor", {0, 0}, {layout.intervalX * 1.04f, layout.intervalY * 1.02f});
  cursor->Add<engine::Image>(art::KeyCursor())->raycastTarget = false;
  cursor->SetActive(false);
  manager->keyCursor = cursor;
  manager->blockSprite = art::BlockFace();
  // Kinds count from 1 but the list from 0, so the face of kind k lands at index k - 1.
  for (int k = 1; k <= art::kTileKinds; ++k)
    manager->haiSprites.push_back(art::TileFace(k));
  return board;
}

void AddHeader(Node* canvas, MyGameManager* manager) {
  Node* back = AddGlyphButton(canvas, "Back", art::Glyph::ArrowLeft, {-455, kHeaderY}, 124,
                              menu::kPlain, [manager] { manager->StageSelect(); })
                   ->node();
  (void)back;
  engine::Text* caption = AddScreenTitle(canvas, "StageNum", "", {-50, kHeaderY}, 54);
  // Centred at -50, the caption reaches from -360 to 260. That clears the back button, whose right
  // edge is at -393, and ends short of the sound switches centred at 330.
  caption->node()->size = {620, 100};
  manager->stageNumText = caption;
  AddSoundSwitches(canvas, {330, kHeaderY});
}

engine::Button* AddControl(Node* parent, const std::string& name, const Words& words, Vec2 at,
                           Color color, std::function<void()> onClick) {
  return AddButton(parent, name, words.jap, words.other, at, {kControlWidth, kControlHeight}, color,
                   std::move(onClick));
}

void AddControls(Node* canvas, MyGameManager* manager, const GameWords& words) {
  // The zone and both groups in it sit at the canvas origin, so kRow1Y and kRow2Y stay canvas
  // heights for the controls inside them.
  Node* zone = Place(canvas, "Controls", {0, 0}, {1080, 10});
  manager->undoButton = AddControl(zone, "Undo", words.undo, {-kControlStep, kRow1Y}, kUndo,
                                   [manager] { manager->Reverse(); });
  manager->restartButton = AddControl(zone, "Restart", words.restart, {0, kRow1Y}, kRestart,
                                      [manager] { manager->StageReset(); });

  engine::Button* hint =
      AddControl(zone, "Hint", words.hint, {kControlStep, kRow1Y}, kHintBody, [manager] {
        manager->CallSe(0);
        manager->Hint();
      });
  // Relies on AddButton naming its text node "Label". The name moves up to cover -4 to 56, and the
  // state text below covers -60 to -4, so the two lines touch but do not overlap.
  Node* hintLabel = hint->node()->Find("Label");
  hintLabel->localPosition = {0, 26};
  hintLabel->size = {kControlWidth - 40, 60};
  engine::Text* hintName = hintLabel->Get<engine::Text>();
  hintName->color = Color::White();
  hintName->fontSize = 44;
  manager->hintText = AddLabel(hint->node(), "State", "OFF", {0, -32}, {kControlWidth - 40, 56}, 42,
                               Color::White());
  manager->hintText->bold = true;
  manager->hintButton = hint;

  Node* normal = Place(zone, "Normal", {0, 0}, {1080, 10});
  // The dialog pointer is read at the tap, not here: BuildGame adds the panels after the controls,
  // so it need not be set yet.
  AddControl(normal, "Help", words.help, {-kControlStep / 2, kRow2Y}, menu::kPlain, [manager] {
    manager->CallSe(0);
    manager->helpDialog->SetActive(true);
  });
  manager->giveUpButton =
      AddControl(normal, "GiveUp", words.giveUp, {kControlStep / 2, kRow2Y}, kGiveUp, [manager] {
        manager->CallSe(0);
        manager->AskGiveUp();
      })->node();
  manager->normalModeObje = {normal};

  // Shares the second row with the Normal group, so the two must not show together. Neither is
  // hidden here; the manager gets each group in a list of its own to switch them.
  Node* answer = Place(zone, "AnswerMode", {0, 0}, {1080, 10});
  engine::Button* show = AddControl(answer, "ShowAnswer", {"かくす", "Hide"},
                                    {-kControlStep, kRow2Y}, kAnswer, [manager] {
                                      manager->CallSe(0);
                                      manager->ChengeAnswerView();
                                    });
  Node* showLabel = show->node()->Find("Label");
  // This label's words change with the answer view through answerButtonText, so the component that
  // would put the fixed words back is switched off.
  showLabel->Get<LocalizeText>()->SetEnabled(false);
  manager->answerButtonText = showLabel->Get<engine::Text>();
  engine::Button* searchControl =
      AddControl(answer, "Search", words.search, {0, kRow2Y}, kSearch, [manager] {
        manager->CallSe(0);
        manager->Search();
      });
  // Hidden on its own, apart from its group, so showing the answer mode does not bring it up.
  searchControl->node()->SetActive(false);
  manager->searchButton = searchControl->node();
  manager->searchControl = searchControl;
  // Appended to a list, so other Next buttons can be handled along with this one.
  manager->nextButtons.push_back(AddControl(answer, "Next", words.next, {kControlStep, kRow2Y},
                                            menu::kButton, [manager] { manager->GoNextStage(); }));
  manager->answerModeObje = {answer};
}

// Like a menu's canvas, but at full size: the game's own layout already keeps the advert strip
// free, and the board needs every unit of the width.
Node* AddGameCanvas(Node* root) {
  root->AddChild("Starter")->Add<LoadMainStarter>();
  AddCamera(root);
  Node* canvas = root->AddChild("Canvas");
  canvas->size = {1080, 1920};
  AddBackground(canvas);
  return canvas;
}
}  // namespace

void BuildGame(Node* root) {
  // A local is enough: its texts are pointers to string literals, which last for the whole run.
  const GameWords words;
  Node* canvas = AddGameCanvas(root);
  auto* manager = canvas->Add<MyGameManager>();
  // StageSource is static, so the board's size is known before anything is built. Board, tiles,
  // lines and panels all take this one layout and so agree on the pitch.
  const BoardLayout layout = LayoutForStage(MyGameManager::StageSource());
  AddBoard(canvas, manager, layout);
  AddHeader(canvas, manager);
  AddControls(canvas, manager, words);
  AddGamePanels(canvas, manager, layout);
  // Added last, so the focus frame draws over the controls and the panels.
  Node* focus = Place(canvas, "KeyFocus", {0, 0}, {100, 100});
  focus->Add<engine::Image>(art::KeyCursor())->raycastTarget = false;
  focus->SetActive(false);
  manager->keyFocus = focus;
}

}  // namespace pairpath::scenes
