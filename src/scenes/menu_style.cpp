/*
 * Shared parts that menu screens are built from. AddMenuCanvas sets up the starter, the camera and
 * a canvas that is shrunk and lowered, then calls AddBackground, which reads that fit and cancels
 * it for the picture. The title and button helpers only add parts to the parent they are given, so
 * their positions are in that parent's scaled units.
 */
#include "scenes/menu_style.h"

#include "app/back_ground_manager.h"
#include "app/load_main_starter.h"
#include "app/localize_text.h"
#include "engine/image.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;
using engine::Vec2;

std::string Words::Pick() const {
  return LocalizeText::IsJap() ? jap : other;
}

Node* AddMenuCanvas(Node* root) {
  root->AddChild("Starter")->Add<LoadMainStarter>();
  AddCamera(root);
  // The whole layout, shrunk a little, fits below the advert strip at the top.
  Node* canvas = root->AddChild("Canvas");
  canvas->size = {1080, 1920};
  // 1760 / 1920 is about 0.917, so the canvas ends up 1760 high; lowered by 80 it spans -960 to
  // 800 and leaves the top 160 free.
  const float scale = (1920 - menu::kBannerRoom) / 1920;
  canvas->localScale = {scale, scale};
  canvas->localPosition = {0, -menu::kBannerRoom / 2};
  // Reads the scale and position set above once, so it must follow them, and it must precede the
  // screen's own children or it would draw over them.
  AddBackground(canvas);
  return canvas;
}

BackGroundManager* AddBackground(Node* canvas) {
  // Undo the canvas's own fit so the picture covers the whole screen, under the strip too.
  const Vec2 scale = canvas->localScale;
  // The canvas scales its children's offsets: 80 / 0.917 is about 87.3, which lands back on 80 and
  // cancels the canvas's -80.
  const Vec2 at = {-canvas->localPosition.x / scale.x, -canvas->localPosition.y / scale.y};
  engine::Image* image = AddImage(canvas, "Background", nullptr, at, {1080, 1920});
  image->node()->localScale = {1 / scale.x, 1 / scale.y};
  return BackGroundManager::AttachTo(image);
}

engine::Text* AddScreenTitle(Node* parent, std::string name, std::string text, Vec2 position,
                             float fontSize) {
  engine::Text* t = AddLabel(parent, std::move(name), std::move(text), position,
                             {860, fontSize * 1.6f}, fontSize, Color::White());
  t->bold = true;
  t->outlineColor = menu::kOutline;
  t->outlineWidth = fontSize * 0.06f;
  t->wrap = false;
  return t;
}

engine::Button* AddGlyphButton(Node* parent, std::string name, art::Glyph glyph, Vec2 position,
                               float diameter, Color color, std::function<void()> onClick) {
  Node* n = Place(parent, std::move(name), position, {diameter, diameter});
  n->Add<engine::Image>(art::StageButtonFace(), color);
  auto* b = n->Add<engine::Button>(std::move(onClick));
  AddImage(n, "Glyph", art::MenuGlyph(glyph), {0, diameter * 0.04f},
           {diameter * 0.56f, diameter * 0.56f}, menu::kInk)
      ->raycastTarget = false;
  return b;
}

engine::Button* AddBackButton(Node* canvas, std::function<void()> onClick) {
  return AddGlyphButton(canvas, "Back", art::Glyph::ArrowLeft, {-425, 820}, menu::kThumb,
                        menu::kPlain, std::move(onClick));
}

}  // namespace pairpath::scenes
