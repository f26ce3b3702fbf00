#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture.h"

namespace pairpath {

// The backgrounds the shop sells. Ownership and selection are stored by id, the shop's list and
// its play-log record go by list position: ids are therefore 0, 1, 2, ... in list order, and
// id 0 is the background every player owns.
class BackGroundData {
 public:
  struct Data {
    int32_t id = 0;
    engine::PictureRef sprite;
    int32_t needTicket = 0;
    std::string nameJp;
    std::string nameNotJp;
    // The picture at the size of a list entry; the list shows `sprite` when there is none.
    engine::PictureRef thumbnail;

    // By the device language.
    const std::string& GetName() const;
  };

  std::vector<Data> DataList;

  // The first entry with that id, or none.
  const Data* GetData(int32_t id) const;
  // The entry of the stored selection. A selection the table does not hold (a damaged store, a
  // shorter table) gives entry 0, so the screens always have a picture; none only when empty.
  const Data* GetSelectData() const;
};

// The app's own table, made once from the background collection.
const BackGroundData& BackGroundTable();

}  // namespace pairpath
