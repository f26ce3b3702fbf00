#include "scenes/advert_views.h"

#include <memory>

#include "app/build_settings.h"
#include "art/advert_pictures.h"
#include "art/pictures.h"
#include "engine/world.h"
#include "scenes/menu_style.h"
#include "scenes/shrink_to_fit.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;
using services::OwnAdvert;

namespace {

// Both texts are bilingual; Pick() chooses the wording each time an advert is shown.
struct AdvertWords {
  Words headline;
  Words line;
};

// The texts of each cross-promotion, in OwnAdvert order.
const AdvertWords kAdvertWords[services::kOwnAdvertCount] = {
    {{"8×8モードに挑戦しよう", "Try the 8×8 mode"},
     {"広い盤面で長い道を見つけよう", "A bigger board, longer paths to find"}},
    {{"ブロック入りの7×7モード", "Blocks in the way: the 7×7 mode"},
     {"動かないブロックをよけてつなごう", "Link the pairs around fixed blocks"}},
    {{"チケットで背景を集めよう", "Collect backgrounds with tickets"},
     {"初めてのクリアごとに10枚", "10 tickets for every first clear"}},
};

const AdvertWords& WordsOf(OwnAdvert advert) {
  // The enum value is the row number, so reordering OwnAdvert without the table would put words
  // beside the wrong picture.
  return kAdvertWords[static_cast<int>(advert)];
}

art::Promotion PromotionOf(OwnAdvert advert) {
  switch (advert) {
    case OwnAdvert::Mode88:
      return art::Promotion::BigBoard;
    case OwnAdvert::Block77:
      return art::Promotion::Blocks;
    case OwnAdvert::Shop:
      return art::Promotion::Backgrounds;
  }
  // Reached only by a value outside the three cases.
  return art::Promotion::BigBoard;
}

// One line that keeps inside its box whichever advert and language it shows.
engine::Text* AddAdvertText(Node* parent, std::string name, engine::Vec2 at, engine::Vec2 size,
                            float fontSize, Color color, bool bold) {
  engine::Text* t = AddLabel(parent, std::move(name), "", at, size, fontSize, color);
  t->bold = bold;
  t->wrap = false;
  auto* fit = t->node()->Add<ShrinkToFit>();
  fit->text = t;
  fit->fontSize = fontSize;
  fit->minFontSize = fontSize * 0.6f;
  return t;
}

// The standard banner, 320 × 50 points on a 360-point phone: 960 × 150 of the design width.
void BuildBanner(Node* layer, AdvertViews* views) {
  // Positions count from the centre: with a design height of 1920 the middle is at 885, and half
  // the height of 150 brings the upper edge to 960, flush with the screen top.
  Node* banner = Place(layer, "Banner", {0, engine::kDesignHeight / 2 - 75}, {960, 150});
  // Takes the touches on it, so nothing of the screen below reacts.
  views->bannerPicture = banner->Add<engine::Image>();
  // 640 wide around x = 20 spans -300 to 340, which leaves 180 units of the strip free on the left
  // and 140 on the right.
  views->bannerHeadline =
      AddAdvertText(banner, "Headline", {20, 24}, {640, 60}, 44, Color::White(), true);
  views->bannerHeadline->align = engine::HAlign::Left;
  views->bannerLine =
      AddAdvertText(banner, "Line", {20, -32}, {640, 44}, 32, Color(1, 1, 1, 0.85f), false);
  views->bannerLine->align = engine::HAlign::Left;
  banner->SetActive(false);
  views->banner = banner;
}

void BuildInterstitial(Node* layer, AdvertViews* views) {
  Node* full = Place(layer, "Interstitial", {0, 0}, {engine::kDesignWidth, engine::kDesignHeight});
  // The dim takes every touch: the screen below waits until the advert is closed.
  AddImage(full, "Dim", art::WhitePixel(), {0, 0}, {engine::kDesignWidth, engine::kDesignHeight},
           Color(0.03f, 0.04f, 0.1f, 0.8f));
  // Added after the dim so that it lies over it.
  Node* card = Place(full, "Card", {0, -40}, {840, 1180});
  views->cardPicture = card->Add<engine::Image>();
  views->cardHeadline =
      AddAdvertText(card, "Headline", {0, -250}, {760, 100}, 64, Color::White(), true);
  views->cardHeadline->outlineColor = menu::kOutline;
  views->cardHeadline->outlineWidth = 3;
  views->cardLine =
      AddAdvertText(card, "Line", {0, -370}, {760, 70}, 42, Color(1, 1, 1, 0.88f), false);
  AddAdvertText(card, "Brand", {0, -500}, {600, 60}, 38, menu::kGold, true)->text = "pairpath";
  // At the card's top right from the first frame on, large enough for a thumb.
  Node* close = Place(card, "Close", {340, 510}, {menu::kThumb * 0.8f, menu::kThumb * 0.8f});
  // The card reaches 420 to the right and 590 up, so a centre at (340, 510) sits 80 units in from
  // both edges.
  close->Add<engine::Image>(art::Disc(), Color(1, 1, 1, 0.95f));
  close->Add<engine::Button>([views] { views->Close(); });
  // The cross ignores touches so that a tap on it reaches the button beneath.
  AddImage(close, "Cross", art::CloseCross(), {0, 0}, {84, 84}, menu::kInk)->raycastTarget = false;
  full->SetActive(false);
  views->interstitial = full;
}

}  // namespace

void AdvertViews::ShowBanner(OwnAdvert advert, engine::PictureRef picture) {
  if (!banner)
    return;
  bannerPicture->picture = std::move(picture);
  bannerHeadline->text = WordsOf(advert).headline.Pick();
  bannerLine->text = WordsOf(advert).line.Pick();
  banner->SetActive(true);
}

void AdvertViews::HideBanner() {
  if (banner)
    banner->SetActive(false);
}

// Replaces an earlier close callback without running it. Before the view is built, nothing is
// stored or shown.
void AdvertViews::ShowInterstitial(OwnAdvert advert, engine::PictureRef picture,
                                   std::function<void()> close) {
  if (!interstitial)
    return;
  close_ = std::move(close);
  cardPicture->picture = std::move(picture);
  cardHeadline->text = WordsOf(advert).headline.Pick();
  cardLine->text = WordsOf(advert).line.Pick();
  interstitial->SetActive(true);
}

// Dropping the callback makes a later Close() do nothing. Each pointer is tested, so this also
// works before the view is built.
void AdvertViews::HideInterstitial() {
  close_ = nullptr;
  if (cardPicture)
    cardPicture->picture = nullptr;  // 4 MB that no one sees
  if (interstitial)
    interstitial->SetActive(false);
}

// Hides nothing itself; that is left to the callback. Hiding clears close_, which would destroy
// the function while it was still running if it were called in place.
void AdvertViews::Close() {
  // The advert's close may hide this view and replace the advert; run a copy.
  if (auto close = close_)
    close();
}

services::AddMobBanner* AddAdverts(Node* parent) {
  Node* layer = Place(parent, "Adverts", {0, 0}, {engine::kDesignWidth, engine::kDesignHeight});
  auto* views = layer->Add<AdvertViews>();
  // Both builds come before the client is made, so the views it receives already have their nodes.
  BuildBanner(layer, views);
  BuildInterstitial(layer, views);
  auto* ads = layer->Add<services::AddMobBanner>();
  // Painting is the slow part of loading; it runs on the client's worker.
  ads->client = std::make_shared<services::OwnAdClient>(views, [](OwnAdvert advert, bool card) {
    // Captures nothing, so painting on the worker touches no nodes; card picks the large picture
    // over the strip.
    return card ? art::AdvertCard(PromotionOf(advert)) : art::AdvertBanner(PromotionOf(advert));
  });
  ads->bannerUnitId = BuildSettings::AdBannerUnitId();
  ads->interstitialUnitId = BuildSettings::AdInterstitialUnitId();
  return ads;
}

}  // namespace pairpath::scenes
