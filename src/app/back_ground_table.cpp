#include <array>
#include <string>

#include "app/back_ground_data.h"
#include "art/backgrounds.h"

namespace pairpath {

namespace {
// A first clear pays 10 tickets: the first purchase comes after three clears, and the steps grow
// so that the last ones are goals for a player deep into the 825 stages of the first mode.
constexpr std::array<int32_t, 12> kPrices = {0, 30, 50, 80, 120, 160, 200, 300, 400, 500, 650, 800};
constexpr int32_t kPriceStepAfterTable = 200;

int32_t PriceOf(int32_t id) {
  const auto listed = static_cast<int32_t>(kPrices.size());
  if (id < listed)
    return kPrices[static_cast<size_t>(id)];
  return kPrices.back() + (id - listed + 1) * kPriceStepAfterTable;
}

BackGroundData Make() {
  BackGroundData table;
  const int count = art::BackgroundCount();
  for (int32_t id = 0; id < count; ++id) {
    BackGroundData::Data d;
    d.id = id;
    d.drawSprite = [id] { return art::Background(id); };
    d.needTicket = PriceOf(id);
    d.nameJp = std::string(art::BackgroundName(id, true));
    d.nameNotJp = std::string(art::BackgroundName(id, false));
    d.drawThumbnail = [id] { return art::BackgroundThumbnail(id); };
    d.drawSpriteSized = [id](const ShownPixels& s) {
      return art::BackgroundSized(id, s.HeldWidth(), s.HeldHeight(), s.width, s.height);
    };
    d.drawThumbnailSized = [id](const ShownPixels& s) {
      return art::BackgroundThumbnailSized(id, s.HeldWidth(), s.HeldHeight(), s.width, s.height);
    };
    table.DataList.push_back(std::move(d));
  }
  return table;
}
}  // namespace

const BackGroundData& BackGroundTable() {
  static const BackGroundData table = Make();
  return table;
}

}  // namespace pairpath
