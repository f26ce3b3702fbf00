#include <array>
#include <string_view>

#include <fmt/format.h>

#include "app/back_ground_data.h"
#include "art/pictures.h"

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

struct Names {
  std::string_view jap, other;
};
constexpr std::array<Names, 6> kNames = {{
    {"星降る夜", "Starry night"},
    {"夕焼け", "Sunset glow"},
    {"若葉", "Fresh leaves"},
    {"ラベンダー", "Lavender"},
    {"花びら", "Petals"},
    {"さざ波", "Ripples"},
}};

BackGroundData Make() {
  BackGroundData table;
  const int count = art::BackgroundCount();
  for (int32_t id = 0; id < count; ++id) {
    BackGroundData::Data d;
    d.id = id;
    d.sprite = art::Background(id);
    d.needTicket = PriceOf(id);
    if (static_cast<size_t>(id) < kNames.size()) {
      d.nameJp = std::string(kNames[static_cast<size_t>(id)].jap);
      d.nameNotJp = std::string(kNames[static_cast<size_t>(id)].other);
    } else {
      d.nameJp = fmt::format("背景{}", id + 1);
      d.nameNotJp = fmt::format("Background {}", id + 1);
    }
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
