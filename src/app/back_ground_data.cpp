#include "app/back_ground_data.h"

#include "app/localize_text.h"
#include "app/save_data.h"

namespace pairpath {

const std::string& BackGroundData::Data::GetName() const {
  return LocalizeText::IsJap() ? nameJp : nameNotJp;
}

const BackGroundData::Data* BackGroundData::GetData(int32_t id) const {
  for (const Data& d : DataList)
    if (d.id == id)
      return &d;
  return nullptr;
}

const BackGroundData::Data* BackGroundData::GetSelectData() const {
  if (const Data* selected = GetData(SaveData::SelectHaveBackGround()))
    return selected;
  return DataList.empty() ? nullptr : &DataList.front();
}

}  // namespace pairpath
