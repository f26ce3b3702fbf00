#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/world.h"
#include "text_cache.h"

namespace pairpath::platform {

// Draws a world's draw list: the design area through the main camera's viewport, bars around it.
class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, std::string fontFile);
  ~SdlRenderer();

  // Draws the world; false when it looks exactly as in the frame drawn last, which is then left on
  // screen (unless force).
  bool Draw(const engine::World& world, bool force = false);
  bool HasFont() const { return text_.HasFont(); }
  size_t HeldTextures() const { return textures_.size() + baked_.size() + text_.Size(); }

 private:
  struct Tex {
    SDL_Texture* texture;
    int64_t lastUsed;
  };
  // copy: for a picture drawn unscaled over what is below (no blending, no tint), which the
  // software rasteriser then copies row by row when it is in the screen's own pixel format.
  SDL_Texture* TextureFor(const engine::Picture& p, bool copy);
  // The software rasteriser stretches slowly; there a stretched or nine-piece picture is drawn
  // once at its size on screen and kept.
  SDL_Texture* BakedFor(const engine::Picture& p, int w, int h, float borderPx, uint32_t tint,
                        bool copy);
  SDL_Texture* MakeTexture(SDL_Surface* s, bool copy);
  void DrawImage(const engine::DrawItem& item, float scale, SDL_FPoint origin);
  void DrawText(const engine::DrawItem& item, float scale, SDL_FPoint origin);
  // Cuts the rectangle to the area being drawn; false when nothing of it is left.
  bool ClipToVisible(SDL_FRect& r) const;

  SDL_Renderer* r_;
  TextCache text_;
  std::unordered_map<uint64_t, Tex> textures_;
  struct BakedKey {
    uint64_t uid;
    int w, h, border;
    uint32_t tint;
    bool copy;
    bool operator==(const BakedKey&) const = default;
  };
  struct BakedHash {
    size_t operator()(const BakedKey& k) const {
      return std::hash<uint64_t>()(k.uid) ^ (static_cast<size_t>(k.w) << 20) ^
             (static_cast<size_t>(k.h) << 40) ^ static_cast<size_t>(k.border) ^
             (static_cast<size_t>(k.tint) * 0x9e3779b97f4a7c15ull) ^ static_cast<size_t>(k.copy);
    }
  };
  std::unordered_map<BakedKey, Tex, BakedHash> baked_;
  bool software_ = false;
  // The screen's pixel format on the software rasteriser, 0 elsewhere. Only copies use it: its
  // blending takes other arithmetic than the pictures' own format does, by a shade.
  Uint32 copyFormat_ = 0;
  uint64_t lastSignature_ = 0;
  std::weak_ptr<void> sceneToken_;  // the scene root last drawn
  SDL_Texture* white_ = nullptr;
  SDL_Rect visible_{0, 0, 0, 0};
  std::vector<engine::DrawItem> items_;
  int64_t frame_ = 0;
};

}  // namespace pairpath::platform
