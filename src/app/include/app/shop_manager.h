#pragma once

#include <cstdint>
#include <optional>

#include "app/back_ground_data.h"
#include "app/back_ground_manager.h"
#include "app/back_ground_node.h"
#include "app/back_key.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/template.h"
#include "engine/text.h"
#include "game_views/object_pool.h"

namespace pairpath {

// The background shop: lists every background with its price and the ticket balance, buys,
// previews and selects, and logs the shop's state when the player leaves after a change. Esc or
// the back key closes the panel on top, else leaves as the back button does.
class ShopManager : public engine::Component {
 public:
  // What a first perfect clear pays; also the factor of the first visit's recount.
  static constexpr int32_t GetStageClearTicket = 10;

  std::optional<ObjectPool<BackGroundNode>> objectPool;
  engine::Node* content = nullptr;
  engine::Template<BackGroundNode> nodeTemplate;
  engine::Text* haveTicketText = nullptr;
  BackGroundManager* backGroundManager = nullptr;
  engine::Node* buyEndObject = nullptr;
  engine::Node* previewObject = nullptr;
  engine::Image* previewImage = nullptr;
  bool changed = false;

  // The purchase panel shows what was bought; both may be left empty.
  engine::Image* buyEndImage = nullptr;
  engine::Text* buyEndName = nullptr;

  void Buy(const BackGroundData::Data& data);
  void Select(const BackGroundData::Data& data);
  void Preview(const BackGroundData::Data& data);
  // Hide the preview or the purchase panel and let go of its picture (2 MB on a 540 × 960
  // screen).
  void ClosePreview();
  void ClosePurchase();
  // The back button.
  void StageTypeSelect();

  // The list's entries in use, in list order.
  std::vector<BackGroundNode*> Entries() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

 private:
  void OnBack();
  void FirstTicket();
  int32_t GetProgress() const;
  void UpdateLayout();
  void SendLog();
  const BackGroundData* Table() const;
  // While the screen fades out (or is about to), a press would act on a screen already left.
  bool Leaving() const;

  bool leaving_ = false;
  // What the preview and the purchase panel show, to draw again at a new window size.
  std::optional<int32_t> previewed_, bought_;
  int resizeListener_ = 0;
  bool resized_ = false;
  BackKey backKey_;
};

}  // namespace pairpath
