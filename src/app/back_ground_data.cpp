/*
 * Turns a background entry into a name or a picture, and finds entries by id. A stored picture
 * wins over a drawing callback. The sized variants fall back to the unsized ones, which give null
 * when nothing can supply a picture.
 */
#include "app/back_ground_data.h"

#include "app/localize_text.h"
#include "app/save_data.h"
#include "app/shown_pixels.h"

namespace pairpath {

const std::string& BackGroundData::Data::GetName() const {
  return LocalizeText::IsJap() ? nameJp : nameNotJp;
}

engine::PictureRef BackGroundData::Data::Sprite() const {
  if (sprite)
    return sprite;
  return drawSprite ? drawSprite() : nullptr;
}

engine::PictureRef BackGroundData::Data::Thumbnail() const {
  if (thumbnail)
    return thumbnail;
  // Without any thumbnail source the full picture stands in, and that may be null too.
  return drawThumbnail ? drawThumbnail() : Sprite();
}

engine::PictureRef BackGroundData::Data::SpriteFor(const engine::Image& image) const {
  // A stored picture skips the sized drawing, so Sprite below returns it as it is.
  if (!sprite && drawSpriteSized)
    if (const auto shown = ShownPixelsOf(image))
      return drawSpriteSized(*shown);
  return Sprite();
}

engine::PictureRef BackGroundData::Data::ThumbnailFor(const engine::Image& image) const {
  if (!thumbnail && drawThumbnailSized)
    if (const auto shown = ShownPixelsOf(image))
      return drawThumbnailSized(*shown);
  return Thumbnail();
}

const BackGroundData::Data* BackGroundData::GetData(int32_t id) const {
  for (const Data& d : DataList)
    if (d.id == id)
      return &d;
  return nullptr;
}

const BackGroundData::Data* BackGroundData::GetSelectData() const {
  // The result points into DataList, so changing that vector can invalidate it.
  if (const Data* selected = GetData(SaveData::SelectHaveBackGround()))
    return selected;
  return DataList.empty() ? nullptr : &DataList.front();
}

}  // namespace pairpath
