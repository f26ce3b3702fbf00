#pragma once

#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/text.h"

namespace pairpath::scenes {

// Small builders for screen content, so layouts read as a list of parts.

// A node with a size and position under parent.
engine::Node* Place(engine::Node* parent, std::string name, engine::Vec2 position,
                    engine::Vec2 size);

// A picture-less rectangle or a picture over the node's size.
engine::Image* AddImage(engine::Node* parent, std::string name, engine::PictureRef picture,
                        engine::Vec2 position, engine::Vec2 size,
                        engine::Color color = engine::Color::White());

// A label; with jap/other texts it follows the device language (LocalizeText).
engine::Text* AddLabel(engine::Node* parent, std::string name, std::string text,
                       engine::Vec2 position, engine::Vec2 size, float fontSize,
                       engine::Color color = engine::Color::Black());
engine::Text* AddLocalizedLabel(engine::Node* parent, std::string name, std::string jap,
                                std::string other, engine::Vec2 position, engine::Vec2 size,
                                float fontSize, engine::Color color = engine::Color::Black());

// A rounded button with a localised label (child "Label").
engine::Button* AddButton(engine::Node* parent, std::string name, std::string jap,
                          std::string other, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color, std::function<void()> onClick);

// The camera that fits the design area to the window.
void AddCamera(engine::Node* root);

}  // namespace pairpath::scenes
