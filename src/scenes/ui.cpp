/*
 * Helpers with which the scenes build their node trees. Images, labels and buttons each start from
 * Place, which adds a named, sized child, and return the new component so that the caller can
 * adjust it further. The parent is used unchecked and must not be null.
 */
#include "scenes/ui.h"

#include "app/localize_text.h"
#include "app/viewport_fit.h"
#include "art/pictures.h"
#include "engine/camera.h"

namespace pairpath::scenes {

using engine::Color;
using engine::Node;
using engine::Vec2;

Node* Place(Node* parent, std::string name, Vec2 position, Vec2 size) {
  Node* n = parent->AddChild(std::move(name));
  n->localPosition = position;
  n->size = size;
  return n;
}

engine::Image* AddImage(Node* parent, std::string name, engine::PictureRef picture, Vec2 position,
                        Vec2 size, Color color) {
  Node* n = Place(parent, std::move(name), position, size);
  return n->Add<engine::Image>(std::move(picture), color);
}

engine::Text* AddLabel(Node* parent, std::string name, std::string text, Vec2 position, Vec2 size,
                       float fontSize, Color color) {
  Node* n = Place(parent, std::move(name), position, size);
  return n->Add<engine::Text>(std::move(text), fontSize, color);
}

engine::Text* AddLocalizedLabel(Node* parent, std::string name, std::string jap, std::string other,
                                Vec2 position, Vec2 size, float fontSize, Color color) {
  // The text starts empty; both wordings go to a LocalizeText on the same node.
  engine::Text* t = AddLabel(parent, std::move(name), "", position, size, fontSize, color);
  t->node()->Add<LocalizeText>(std::move(jap), std::move(other));
  return t;
}

// The button, its face and its click handler share one node, while the text is a child named
// "Label", a name the mode select scene looks up. The label scales with the button: 640 by 190
// gives a text box of 600 by 174 and a font size of 68.4.
engine::Button* AddButton(Node* parent, std::string name, std::string jap, std::string other,
                          Vec2 position, Vec2 size, Color color, std::function<void()> onClick) {
  Node* n = Place(parent, std::move(name), position, size);
  n->Add<engine::Image>(art::ButtonFace(), color);
  auto* b = n->Add<engine::Button>(std::move(onClick));
  engine::Text* label =
      AddLocalizedLabel(n, "Label", std::move(jap), std::move(other), {0, 4},
                        {size.x - 40, size.y - 16}, size.y * 0.36f, Color::Rgb8(40, 44, 60));
  label->bold = true;
  return b;
}

void AddCamera(Node* root) {
  Node* cam = root->AddChild("Camera");
  cam->Add<engine::Camera>();
  cam->Add<AdjustAspect>();
}

}  // namespace pairpath::scenes
