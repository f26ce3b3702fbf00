/*
 * Lays out the background shop and wires its widgets into a ShopManager through pointers and
 * callbacks. The manager is given a template that builds one list entry at a time, the balance
 * count, and two full-screen layers for a purchase and a preview, both hidden at first. Buttons
 * call back into the manager or into their own entry. The build order matters: later layers are
 * added over earlier ones, and the ticket flight needs the balance and purchase pointers that
 * earlier steps store in the manager.
 */
#include "app/back_ground_node.h"
#include "app/button_sound.h"
#include "app/shop_manager.h"
#include "art/menu_pictures.h"
#include "art/pictures.h"
#include "art/play_pictures.h"
#include "engine/button.h"
#include "engine/image.h"
#include "game_views/pass_move_manager.h"
#include "scenes/app_scenes.h"
#include "scenes/grid_layout.h"
#include "scenes/menu_style.h"
#include "scenes/shrink_to_fit.h"
#include "scenes/ticket_flight.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::Color;
using engine::HAlign;
using engine::Node;
using engine::Vec2;

namespace {
// Every text of the shop.
struct ShopWords {
  Words title{"背景ショップ", "Background shop"};
  Words balance{"所持チケット", "Your tickets"};
  Words buy{"買う", "Buy"};
  Words use{"使う", "Use"};
  Words inUse{"使用中", "In use"};
  Words view{"見る", "View"};
  Words bought{"購入しました!", "Purchased!"};
  Words boughtTip{"「使う」を押すと背景になります", "Tap Use to make it your background"};
  Words ok{"OK", "OK"};
  Words close{"閉じる", "Close"};
};

// Seven rows of two fit between the balance and the bottom edge, so 13 entries need no scrolling.
constexpr Vec2 kEntrySize{500, 214};
// Seven rows at a pitch of 224 (214 for the entry, 10 for the gap) need 7 * 224 = 1568 units. The
// balance, 112 high around 690, ends at 634, so the list starts just under it.
constexpr float kListTop = 630;
constexpr float kListHeight = 1568;
const Color kInUse = menu::kGold;

engine::Button* AddEntryButton(Node* parent, const std::string& name, const Words& words, Vec2 at,
                               Vec2 size, Color color, std::function<void()> onClick) {
  engine::Button* b =
      AddButton(parent, name, words.jap, words.other, at, size, color, std::move(onClick));
  // AddButton has no parameter for the font size, so the label is found by its child name and
  // changed afterwards; the name must match the one AddButton gives.
  b->node()->Find("Label")->Get<engine::Text>()->fontSize = menu::kSmallText;
  return b;
}

// The price on a dark tag: a ticket and the number of them. Too dear (and not owned), the tag is
// veiled and the ticket locked, and the number (drawn above the veil) turns red.
engine::Text* AddPriceTag(Node* parent, Vec2 at, Node** cover) {
  Node* tag = Place(parent, "Price", at, {210, 64});
  tag->Add<engine::Image>(art::ButtonFace(), menu::kInk);
  AddImage(tag, "Ticket", art::TicketPicture(), {-62, 0}, {66, 40})->raycastTarget = false;
  Node* veil = Place(tag, "Cover", {0, 0}, {210, 64});
  veil->Add<engine::Image>(art::ButtonFace(), Color(0.85f, 0.86f, 0.92f, 0.4f))->raycastTarget =
      false;
  AddImage(veil, "Lock", art::MenuGlyph(art::Glyph::Lock), {-62, 0}, {44, 44}, menu::kInk)
      ->raycastTarget = false;
  *cover = veil;
  engine::Text* count = AddLabel(tag, "Count", "", {38, 2}, {124, 60}, 44, Color::White());
  count->bold = true;
  count->wrap = false;
  return count;
}

// Builds one entry and fills in the BackGroundNode that its buttons call. The node is placed at
// the origin because the list's grid sets out the entries; the number only serves to name it.
BackGroundNode* MakeEntry(Node* parent, int number, const ShopWords& words) {
  Node* n = Place(parent, "Entry" + std::to_string(number), {0, 0}, kEntrySize);
  n->Add<engine::Image>(art::Panel());
  auto* entry = n->Add<BackGroundNode>();

  AddImage(n, "Frame", art::WhitePixel(), {-178, 0}, {120, 208}, menu::kInk)->raycastTarget = false;
  entry->image = AddImage(n, "Picture", nullptr, {-178, 0}, {112, 200});
  entry->image->node()->Add<engine::Button>([entry] { entry->Preview(); });

  entry->name = AddLabel(n, "Name", "", {66, 72}, {348, 56}, menu::kSmallText, menu::kInk);
  entry->name->bold = true;
  entry->name->align = HAlign::Left;
  entry->name->wrap = false;
  // ShrinkToFit resets the label to its own fontSize whenever the text changes, so it must be
  // given the label's size too. A name measured 435 wide in the 348 box is next tried at 348 / 435
  // = 0.8 of that size, or at the minimum if that is larger.
  auto* fit = entry->name->node()->Add<ShrinkToFit>();
  fit->text = entry->name;
  fit->fontSize = menu::kSmallText;
  entry->ticket = AddPriceTag(n, {12, 12}, &entry->coverObje);

  // Only an owned entry can be in use, so both marks live under the owned one.
  entry->haveRoot = Place(n, "Have", {0, 0}, kEntrySize);
  Node* owned = Place(entry->haveRoot, "Owned", {-134, -76}, {54, 54});
  owned->Add<engine::Image>(art::Disc(), menu::kCleared)->raycastTarget = false;
  AddImage(owned, "Check", art::MenuGlyph(art::Glyph::Check), {0, 0}, {40, 40}, Color::White())
      ->raycastTarget = false;
  // The mark, the Use button and the Buy button have the same place and size, so an entry can swap
  // one for another without moving anything.
  entry->selectRoot = Place(entry->haveRoot, "InUse", {2, -58}, {190, 92});
  entry->selectRoot->Add<engine::Image>(art::ButtonFace(), kInUse);
  engine::Text* inUse = AddLabel(entry->selectRoot, "Label", words.inUse.Pick(), {0, 4}, {170, 88},
                                 menu::kSmallText, menu::kInk);
  inUse->bold = true;
  entry->notSelectRoot = AddEntryButton(entry->haveRoot, "Use", words.use, {2, -58}, {190, 92},
                                        menu::kCleared, [entry] { entry->Select(); })
                             ->node();
  entry->notHaveRoot =
      AddEntryButton(n, "Buy", words.buy, {2, -58}, {190, 92}, menu::kButton, [entry] {
        entry->Buy();
      })->node();
  engine::Text* view = AddEntryButton(n, "View", words.view, {178, -58}, {134, 92},
                                      Color(1, 1, 1, 0.9f), [entry] { entry->Preview(); })
                           ->node()
                           ->Find("Label")
                           ->Get<engine::Text>();
  view->wrap = false;
  auto* viewFit = view->node()->Add<ShrinkToFit>();
  viewFit->text = view;
  viewFit->fontSize = menu::kSmallText;
  viewFit->minFontSize = 30;
  return entry;
}

void AddBalance(Node* canvas, const ShopWords& words, ShopManager* manager) {
  Node* balance = Place(canvas, "Balance", {0, 690}, {620, 112});
  balance->Add<engine::Image>(art::Panel());
  AddLabel(balance, "Label", words.balance.Pick(), {-120, 2}, {340, 80}, 44, menu::kSoftInk)->wrap =
      false;
  AddImage(balance, "Ticket", art::TicketPicture(), {110, 0}, {100, 60})->raycastTarget = false;
  manager->haveTicketText = AddLabel(balance, "Count", "", {220, 2}, {130, 90}, 60, menu::kInk);
  manager->haveTicketText->bold = true;
  manager->haveTicketText->wrap = false;
}

// A dim layer over the whole screen that takes every touch, so nothing behind a panel reacts.
Node* AddDimmer(Node* canvas, const std::string& name, Color color) {
  // Twice the 1080 by 1920 design area, so it still covers the screen where the window shows more
  // than that area around it.
  Node* panel = Place(canvas, name, {0, 0}, {1080 * 2, 1920 * 2});
  panel->Add<engine::Image>(nullptr, color);
  panel->Add<engine::Button>([] {});
  panel->SetActive(false);
  return panel;
}

void AddPurchasePanel(Node* canvas, const ShopWords& words, ShopManager* manager) {
  Node* dim = AddDimmer(canvas, "BuyEnd", Color(0.03f, 0.04f, 0.12f, 0.7f));
  Node* panel = Place(dim, "Panel", {0, 20}, {820, 1180});
  panel->Add<engine::Image>(art::Panel());
  AddLabel(panel, "Heading", words.bought.Pick(), {0, 480}, {760, 110}, 76, menu::kInk)->bold =
      true;
  AddImage(panel, "Frame", art::WhitePixel(), {0, 90}, {312, 546}, menu::kInk)->raycastTarget =
      false;
  manager->buyEndImage = AddImage(panel, "Picture", nullptr, {0, 90}, {300, 534});
  manager->buyEndImage->raycastTarget = false;
  manager->buyEndName = AddLabel(panel, "Name", "", {0, -250}, {760, 80}, 56, menu::kInk);
  manager->buyEndName->bold = true;
  manager->buyEndName->wrap = false;
  auto* fit = manager->buyEndName->node()->Add<ShrinkToFit>();
  fit->text = manager->buyEndName;
  fit->fontSize = 56;
  AddLabel(panel, "Tip", words.boughtTip.Pick(), {0, -340}, {760, 110}, menu::kSmallText,
           menu::kSoftInk);
  AddButton(panel, "Close", words.ok.jap, words.ok.other, {0, -480}, {420, 140}, menu::kButton,
            [manager] {
              CallButtonSE();
              manager->ClosePurchase();
            });
  // The manager gets the dimmer, not the panel inside it, so showing or hiding that one node
  // covers both.
  manager->buyEndObject = dim;
}

void AddPreviewPanel(Node* canvas, const ShopWords& words, ShopManager* manager) {
  Node* preview = AddDimmer(canvas, "Preview", Color::Black());
  const auto close = [manager] {
    CallButtonSE();
    manager->ClosePreview();
  };
  // Replaces the dimmer's empty handler, so a tap on the layer closes the preview just as the
  // button does.
  preview->Get<engine::Button>()->onClick = close;
  manager->previewImage = AddImage(preview, "Picture", nullptr, {0, 0}, {1080, 1920});
  // The picture fills the whole design area; if it took touches, they would not reach the layer's
  // handler behind it.
  manager->previewImage->raycastTarget = false;
  AddButton(preview, "Close", words.close.jap, words.close.other, {0, -800}, {480, 150},
            Color(1, 1, 1, 0.92f), close);
  manager->previewObject = preview;
}

void AddTicketFlight(Node* canvas, ShopManager* manager) {
  // Flying tickets live on their own node, added after the purchase panel, so that they pass over
  // it rather than under its shade.
  Node* flyers = Place(canvas, "Flyers", {0, 0}, {10, 10});
  auto* pm = flyers->Add<PassMoveManager>();
  pm->nodeTemplate = [](Node* parent) {
    Node* n = Place(parent, "Ticket", {0, 0}, {150, 90});
    auto* img = n->Add<engine::Image>();
    img->raycastTarget = false;
    auto* node = n->Add<PassMoveNode>();
    node->image = img;
    return node;
  };
  // Sits on the purchase layer itself because its OnEnable runs when that layer is switched on,
  // which is what starts a flight for each purchase.
  auto* flight = manager->buyEndObject->Add<TicketFlight>();
  flight->passMoveManager = pm;
  flight->sprite = art::TicketPicture();
  flight->from = manager->haveTicketText->node();
  flight->to = manager->buyEndImage->node();
}
}  // namespace

void BuildShop(Node* root) {
  const ShopWords words;
  Node* canvas = AddMenuCanvas(root);
  auto* manager = canvas->Add<ShopManager>();
  manager->backGroundManager = canvas->Find("Background")->Get<BackGroundManager>();

  AddBackButton(canvas, [manager] { manager->StageTypeSelect(); });
  AddScreenTitle(canvas, "Title", words.title.Pick(), {60, 820}, 76);
  AddBalance(canvas, words, manager);

  Node* list = Place(canvas, "List", {0, kListTop}, {1080, kListHeight});
  auto* grid = list->Add<GridLayout>();
  grid->columns = 2;
  grid->pitch = {kEntrySize.x + 20, kEntrySize.y + 10};
  grid->maxHeight = kListHeight;
  manager->content = list;
  // The template can outlive this function, so it captures the list pointer by value and makes its
  // own words instead of referring to the local ones. The child count is read before the new entry
  // is added, so an empty list yields Entry0, then Entry1 and so on.
  manager->nodeTemplate = [list](Node* parent) {
    return MakeEntry(parent, static_cast<int>(list->ChildCount()), ShopWords{});
  };

  AddPreviewPanel(canvas, words, manager);
  AddPurchasePanel(canvas, words, manager);
  AddTicketFlight(canvas, manager);
}

}  // namespace pairpath::scenes
