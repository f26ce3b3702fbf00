#pragma once

#include <functional>
#include <string>

#include "app/back_ground_manager.h"
#include "art/menu_pictures.h"
#include "engine/button.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/text.h"

namespace pairpath::scenes {

// A text in both languages; every screen keeps its texts together in one table of these.
struct Words {
  const char* jap;
  const char* other;
  std::string Pick() const;
};

namespace menu {
inline constexpr engine::Color kInk = engine::Color::Rgb8(38, 42, 64);
inline constexpr engine::Color kSoftInk = engine::Color::Rgb8(96, 102, 128);
inline constexpr engine::Color kOutline = engine::Color::Rgb8(18, 22, 52);
inline constexpr engine::Color kAccent = engine::Color::Rgb8(255, 138, 76);   // the next stage
inline constexpr engine::Color kCleared = engine::Color::Rgb8(86, 196, 170);  // cleared
inline constexpr engine::Color kGold = engine::Color::Rgb8(255, 200, 64);     // perfect
inline constexpr engine::Color kLocked = engine::Color::Rgb8(150, 156, 176);
inline constexpr engine::Color kButton = engine::Color::Rgb8(255, 214, 120);
inline constexpr engine::Color kPlain = engine::Color::White();
// The smallest text a 360-pixel-wide phone still reads easily: 14 px.
inline constexpr float kSmallText = 42;
// A thumb: about 48 px on that phone.
inline constexpr float kThumb = 150;
// Kept free at the top of every screen for the advert strip (150 high) and a small gap.
inline constexpr float kBannerRoom = 160;
}  // namespace menu

// The selected background over the whole screen, as the first child of canvas so that everything
// else draws on it; it makes up for the canvas's own scale and offset.
BackGroundManager* AddBackground(engine::Node* canvas);

// The camera, the chosen background and the canvas every menu screen draws on (its layout in the
// design area, scaled to fit below the advert strip); with a guard that sends a scene opened
// first back to the boot scene.
engine::Node* AddMenuCanvas(engine::Node* root);

// A large white title with a dark outline, legible on every background.
engine::Text* AddScreenTitle(engine::Node* parent, std::string name, std::string text,
                             engine::Vec2 position, float fontSize);

// A round button showing a glyph.
engine::Button* AddGlyphButton(engine::Node* parent, std::string name, art::Glyph glyph,
                               engine::Vec2 position, float diameter, engine::Color color,
                               std::function<void()> onClick);

// The back button at the top left of a screen.
engine::Button* AddBackButton(engine::Node* canvas, std::function<void()> onClick);

}  // namespace pairpath::scenes
