#pragma once

#include "app/back_ground_data.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/text.h"

namespace pairpath {

class ShopManager;

// One entry of the shop's list: picture, name, price and which of its marks and buttons show.
class BackGroundNode : public engine::Component {
 public:
  engine::Image* image = nullptr;
  engine::Text* ticket = nullptr;
  engine::Text* name = nullptr;
  engine::Node* haveRoot = nullptr;
  engine::Node* notHaveRoot = nullptr;
  engine::Node* selectRoot = nullptr;
  engine::Node* notSelectRoot = nullptr;
  engine::Node* coverObje = nullptr;
  ShopManager* manager = nullptr;
  BackGroundData::Data data;

  // The price colours: affordable (or owned), and dearer than the balance.
  engine::Color priceColor = engine::Color::White();
  engine::Color tooDearColor = engine::Color::Rgb8(255, 96, 96);

  void SetInfo(ShopManager* manager, const BackGroundData::Data& data, bool have, bool select);

  void Buy();
  void Select();
  void Preview();
};

}  // namespace pairpath
