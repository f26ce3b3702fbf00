/*
 * Builds the mode select screen: one card per game mode, a back button, a shop button carrying the
 * ticket balance, and a tip line. The cleared share of each mode is worked out before the cards
 * are laid out, because reading it changes the shared selection. The labels for progress and
 * ticket count start empty, and pointers to them go to the StageTypeSelectManager on the canvas,
 * which the button callbacks also call. The mode number is the index for names, notes, colours,
 * icon kinds, shares and progressText alike, so their order has to stay the same.
 */
#include <algorithm>
#include <array>

#include "app/stage_progress.h"
#include "app/stage_type_select_manager.h"
#include "art/menu_pictures.h"
#include "art/pictures.h"
#include "art/play_pictures.h"
#include "engine/image.h"
#include "engine/world.h"
#include "scenes/app_scenes.h"
#include "scenes/menu_style.h"
#include "scenes/ui.h"
#include "stages/stage_data.h"

namespace pairpath::scenes {

using engine::Color;
using engine::HAlign;
using engine::Node;
using engine::Vec2;

namespace {
// Every text of the mode select.
struct ModeSelectWords {
  Words heading{"モードを選ぶ", "Choose a mode"};
  std::array<Words, kGameModeCount> names{{
      {"6×6の盤面", "6×6 board"},
      {"8×8の盤面", "8×8 board"},
      {"固定牌入り盤面", "Fixed blocks"},
  }};
  std::array<Words, kGameModeCount> notes{{
      {"まずはここから", "The place to begin"},
      {"広い盤面でじっくり", "A wide board to think over"},
      {"動かない牌が道をふさぐ", "Blocks bar the way"},
  }};
  Words cleared{"クリア", "Cleared"};
  Words shop{"背景ショップ", "Background shop"};
  Words tip{"同じ絵柄の2枚を、曲がり2回までの線でつなごう",
            "Two matching tiles go when a line with at most two bends joins them"};
};

const Color kModeColors[kGameModeCount] = {Color::Rgb8(255, 138, 76), Color::Rgb8(92, 150, 240),
                                           Color::Rgb8(150, 110, 220)};

bool SceneRegistered(engine::SceneManager& scenes, const std::string& name) {
  for (const auto& s : scenes.Registered())
    if (s.name == name)
      return true;
  return false;
}

// The share of cleared stages of every mode, for the meters. Leaves the mode at the last one,
// as the screen's own progress loop does.
std::array<float, kGameModeCount> ClearedShares() {
  std::array<float, kGameModeCount> shares{};
  for (int32_t i = 0; i < kGameModeCount; ++i) {
    // Neither StageData::Data() nor CountLeadingCleared() is passed a mode, so it is put into the
    // shared selection before either is called.
    CurrentSelection().gameMode = static_cast<GameMode>(i);
    const auto* table = StageData::Data();
    const int32_t length = table ? static_cast<int32_t>(table->size()) : 0;
    // The cast comes before the division, so 9 cleared of 36 gives 0.25 and not an integer 0. A
    // missing or empty table gives 0 instead of a division by zero.
    shares[i] = length > 0 ? static_cast<float>(CountLeadingCleared(length)) / length : 0;
  }
  return shares;
}

// Builds one card, a single large button with pictures and texts on top, and returns its still
// empty progress text for the manager to hold. The mode must be below kGameModeCount, as it
// indexes the tables unchecked, and share is expected from 0 to 1.
engine::Text* AddModeCard(Node* parent, int32_t mode, const ModeSelectWords& words, float share,
                          Vec2 at, StageTypeSelectManager* manager) {
  Node* card = Place(parent, "Mode" + std::to_string(mode), at, {960, 330});
  card->Add<engine::Image>(art::Panel());
  card->Add<engine::Button>([manager, mode] { manager->Select(static_cast<GameMode>(mode)); });

  Node* icon = Place(card, "Icon", {-340, 30}, {120, 148});
  // The pictures lie over the card's button; taking no raycasts, they leave the tap to the card.
  AddImage(icon, "Body", art::TileBody(), {0, 0}, {120, 148})->raycastTarget = false;
  const int kinds[kGameModeCount] = {1, 10, 0};
  AddImage(icon, "Face", art::TileFace(kinds[mode]), {0, 6}, {92, 92})->raycastTarget = false;

  engine::Text* name =
      AddLabel(card, "Name", words.names[mode].Pick(), {40, 82}, {600, 90}, 64, menu::kInk);
  name->bold = true;
  name->align = HAlign::Left;
  engine::Text* note =
      AddLabel(card, "Note", words.notes[mode].Pick(), {10, 4}, {540, 90}, 42, menu::kSoftInk);
  note->align = HAlign::Left;

  const float meterWidth = 560;
  AddImage(card, "Meter", art::MeterBar(), {-20, -92}, {meterWidth, 30}, Color::Rgb8(226, 228, 238))
      ->raycastTarget = false;
  // Positions are centres, so a shorter fill is moved left to keep its left edge on the track's.
  // With share 0.5 the fill is 280 wide and centred at -160, which starts at -300, just as the 560
  // wide track centred at -20 does. Small shares are raised to the bar's height of 30: 0.01 would
  // give only 5.6.
  const float fill = std::max(30.0f, meterWidth * share);
  AddImage(card, "MeterFill", art::MeterBar(), {-20 - (meterWidth - fill) / 2, -92}, {fill, 30},
           share > 0 ? kModeColors[mode] : Color::Clear())
      ->raycastTarget = false;

  engine::Text* clearedLabel =
      AddLabel(card, "ClearedLabel", words.cleared.Pick(), {360, 0}, {200, 56}, 42, menu::kSoftInk);
  clearedLabel->align = HAlign::Right;
  engine::Text* progress = AddLabel(card, "Progress", "", {360, -86}, {200, 70}, 50, menu::kInk);
  progress->bold = true;
  progress->align = HAlign::Right;
  return progress;
}
}  // namespace

void BuildStageTypeSelect(Node* root) {
  const ModeSelectWords words;
  Node* canvas = AddMenuCanvas(root);
  auto* manager = canvas->Add<StageTypeSelectManager>();

  AddBackButton(canvas, [manager] { manager->Title(); });
  AddScreenTitle(canvas, "Heading", words.heading.Pick(), {60, 820}, 84);

  const auto shares = ClearedShares();
  Node* modes = Place(canvas, "Modes", {0, 0}, {1080, 1200});
  // The centres come out at 420, 30 and -360; cards 330 high at steps of 390 leave gaps of 60.
  // Pushing in mode order makes the index in progressText equal to the mode.
  for (int32_t mode = 0; mode < kGameModeCount; ++mode)
    manager->progressText.push_back(
        AddModeCard(modes, mode, words, shares[mode], {0, 420.0f - 390 * mode}, manager));

  // The shop comes with its own screen; until it exists its button stays away.
  engine::Button* shop = AddButton(canvas, "Shop", words.shop.jap, words.shop.other, {0, -720},
                                   {800, 170}, menu::kButton, [manager] { manager->Shop(); });
  // The button is built either way and only switched off, so the label and ticket nodes below can
  // be set up without a further check.
  shop->node()->SetActive(SceneRegistered(root->GetWorld().Scenes(), "Shop"));
  // The balance rides on the shop button: it is what the shop's prices are paid from.
  Node* label = shop->node()->Find("Label");
  // AddButton centres a label 760 wide here. Narrowed to 520 and moved by -120 it ends at 140,
  // which leaves 20 before the ticket panel that starts at 160.
  label->localPosition.x = -120;
  label->size.x = 520;
  label->Get<engine::Text>()->fontSize = 54;
  Node* tickets = Place(shop->node(), "Tickets", {270, 4}, {220, 100});
  tickets->Add<engine::Image>(art::ButtonFace(), menu::kInk);
  AddImage(tickets, "Ticket", art::TicketPicture(), {-54, 0}, {84, 50})->raycastTarget = false;
  manager->haveTicketText = AddLabel(tickets, "Count", "", {46, 2}, {120, 90}, 50, Color::White());
  manager->haveTicketText->bold = true;
  manager->haveTicketText->wrap = false;

  engine::Text* tip =
      AddLabel(canvas, "Tip", words.tip.Pick(), {0, -880}, {960, 130}, 42, Color::White());
  tip->outlineColor = menu::kOutline;
  tip->outlineWidth = 3;
}

}  // namespace pairpath::scenes
