#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shown_pixels.h"
#include "engine/image.h"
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
    // The picture at the size of a list entry; the list shows the full picture when there is none.
    engine::PictureRef thumbnail;
    // Without a given picture these draw it when asked: a full background is 8 MB, and holding
    // the whole collection would cost more than the rest of the game.
    std::function<engine::PictureRef()> drawSprite;
    std::function<engine::PictureRef()> drawThumbnail;
    // The same pictures held at the size in pixels they show at, with the pixels the full ones
    // show there (art::BackgroundSized): a quarter of the memory on a 540 × 960 screen.
    std::function<engine::PictureRef(const ShownPixels&)> drawSpriteSized;
    std::function<engine::PictureRef(const ShownPixels&)> drawThumbnailSized;

    // By the device language.
    const std::string& GetName() const;
    engine::PictureRef Sprite() const;
    engine::PictureRef Thumbnail() const;
    // The picture for `image` as it shows on screen now (see ShownPixelsOf); the full one when
    // its place there is not known.
    engine::PictureRef SpriteFor(const engine::Image& image) const;
    engine::PictureRef ThumbnailFor(const engine::Image& image) const;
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
