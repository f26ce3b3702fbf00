#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/world.h"
#include "platform/changed_regions.h"
#include "text_cache.h"

namespace pairpath::platform {

enum class DrawResult {
  kUnchanged,       // it looks exactly as the frame drawn last, which was left as it is
  kWhole,           // the whole frame was drawn
  kChangedRegions,  // only ChangedRects() were drawn, over the frame drawn last
};

// Draws a world's draw list: the design area through the main camera's viewport, bars around it.
// On the software rasteriser, which keeps the last frame in the window's pixels, a frame is drawn
// only where its draw list differs from the last one's.
class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, std::function<std::string()> findFont);
  ~SdlRenderer();

  // Draws the world; force draws all of it even when it looks as the frame drawn last.
  DrawResult Draw(const engine::World& world, bool force = false);
  // After kChangedRegions: the regions drawn, in renderer pixels.
  const std::vector<PixelRect>& ChangedRects() const { return changed_; }
  bool HasFont() const { return text_.HasFont(); }
  TextCache& Texts() { return text_; }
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
  // A w x h texture whose pixels paint draws, in the pictures' own format (8-bit RGBA).
  SDL_Texture* PaintTexture(int w, int h, bool copy,
                            const std::function<bool(SDL_Surface*)>& paint);
  // A see-through picture stretched to w x h once, exactly as SDL stretches it for each frame
  // before blending it in (linearly, in the picture's own format): drawn unscaled, it gives the
  // same pixels for a fraction of the work.
  SDL_Texture* StretchedFor(const engine::Picture& p, int w, int h);
  // One item's draw calls, worked out before any is made so that the frame can be drawn in parts.
  struct Plan {
    enum Op { kCopy, kCopyF, kText, kTurned, kPieces } op = kCopy;
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    engine::Color color;
    bool alphaOnly = false;  // only the colour's alpha modulates
    SDL_Rect dst{};          // kCopy
    SDL_FRect fdst{};        // kCopyF, kText, kTurned
    double angle = 0;        // kTurned
    int pieces = 0;          // kPieces
    SDL_Rect pieceSrc[9]{};
    SDL_FRect pieceDst[9]{};
    Layer layer;
  };
  Plan PlanImage(const engine::DrawItem& item, float scale, SDL_FPoint origin);
  Plan PlanText(const engine::DrawItem& item, float scale, SDL_FPoint origin);
  void Submit(const Plan& plan);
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
    bool stretched = false;  // StretchedFor's
    bool operator==(const BakedKey&) const = default;
  };
  struct BakedHash {
    size_t operator()(const BakedKey& k) const {
      // Mixed in 64 bits, then folded: size_t has 32 in the browser.
      const uint64_t h = k.uid ^ (static_cast<uint64_t>(k.w) << 20) ^
                         (static_cast<uint64_t>(k.h) << 40) ^ static_cast<uint64_t>(k.border) ^
                         (static_cast<uint64_t>(k.tint) * 0x9e3779b97f4a7c15ull) ^
                         static_cast<uint64_t>(k.copy) ^ (static_cast<uint64_t>(k.stretched) << 1);
      return std::hash<uint64_t>()(h ^ (h >> 32));
    }
  };
  std::unordered_map<BakedKey, Tex, BakedHash> baked_;
  bool software_ = false;
  bool partialAllowed_ = false;  // drawing into the window's own surface
  // The screen's pixel format on the software rasteriser, 0 elsewhere. Only copies use it: its
  // blending takes other arithmetic than the pictures' own format does, by a shade.
  Uint32 copyFormat_ = 0;
  uint64_t lastFrameLook_ = 0;  // output size, viewport and colours of the frame drawn last
  std::vector<Layer> lastLayers_, layers_;
  std::vector<uint64_t> looks_;
  std::vector<Plan> plans_;
  std::vector<PixelRect> changed_;
  std::weak_ptr<void> sceneToken_;  // the scene root last drawn
  SDL_Texture* white_ = nullptr;
  SDL_Rect visible_{0, 0, 0, 0};
  std::vector<engine::DrawItem> items_;
  int64_t frame_ = 0;
};

}  // namespace pairpath::platform
