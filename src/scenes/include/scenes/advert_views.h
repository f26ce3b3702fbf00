#pragma once

#include <functional>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "services/add_mob_banner.h"
#include "services/own_ad_client.h"

namespace pairpath::scenes {

// Our own adverts on screen, above every screen: the strip at the top and the full-screen card.
// Both are built once, hidden, and filled in when an advert is shown.
class AdvertViews : public services::OwnAdLayer {
 public:
  engine::Node* banner = nullptr;
  engine::Image* bannerPicture = nullptr;
  engine::Text* bannerHeadline = nullptr;
  engine::Text* bannerLine = nullptr;
  engine::Node* interstitial = nullptr;
  engine::Image* cardPicture = nullptr;
  engine::Text* cardHeadline = nullptr;
  engine::Text* cardLine = nullptr;

  void ShowBanner(services::OwnAdvert advert, engine::PictureRef picture) override;
  void HideBanner() override;
  void ShowInterstitial(services::OwnAdvert advert, engine::PictureRef picture,
                        std::function<void()> close) override;
  void HideInterstitial() override;

  // Bound to the close control.
  void Close();

 private:
  std::function<void()> close_;
};

// The advert layer under `parent` (a node that survives loads), with the advert component on our
// own client and the unit ids of the build settings.
services::AddMobBanner* AddAdverts(engine::Node* parent);

}  // namespace pairpath::scenes
