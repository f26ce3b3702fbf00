/*
 * Fills one shop entry from a background's data and hands its button presses to the shop, along
 * with the entry's own copy of that data.
 */
#include "app/back_ground_node.h"

#include <string>

#include "app/save_data.h"
#include "app/shop_manager.h"

namespace pairpath {

namespace {
void Show(engine::Node* n, bool shown) {
  if (n)
    n->SetActive(shown);
}
}  // namespace

void BackGroundNode::SetInfo(ShopManager* owner, const BackGroundData::Data& entry, bool have,
                             bool select) {
  manager = owner;
  data = entry;
  if (image)
    image->picture = data.ThumbnailFor(*image);
  // What the balance cannot buy is locked; an owned entry is bought already, whatever its price.
  const bool tooDear = !have && data.needTicket > SaveData::HaveTicket();
  // With a balance of 50, an unowned entry priced 50 keeps priceColor and one priced 80 gets
  // tooDearColor.
  if (ticket) {
    ticket->text = std::to_string(data.needTicket);
    ticket->color = tooDear ? tooDearColor : priceColor;
  }
  Show(coverObje, tooDear);
  if (name)
    name->text = data.GetName();
  // Both halves of each pair are set, so a repeated SetInfo leaves no earlier mark showing.
  Show(haveRoot, have);
  Show(notHaveRoot, !have);
  Show(selectRoot, select);
  Show(notSelectRoot, !select);
}

void BackGroundNode::Buy() {
  if (manager)
    manager->Buy(data);
}

void BackGroundNode::Select() {
  if (manager)
    manager->Select(data);
}

void BackGroundNode::Preview() {
  if (manager)
    manager->Preview(data);
}

}  // namespace pairpath
