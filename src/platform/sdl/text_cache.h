#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text.h"
#include "engine/text_layout.h"

namespace pairpath::platform {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // pixels
  int height = 0;
  int64_t lastUsed = 0;
};

// Text laid out and drawn at the pixel size it shows at, then kept as a texture until it has not
// been drawn for a while.
class TextCache {
 public:
  // findFont names the font file (empty: none); it is asked once, when the first text is drawn,
  // so that looking for the font need not stand before the first frame.
  TextCache(SDL_Renderer* renderer, std::function<std::string()> findFont);
  ~TextCache();
  bool HasFont() const { return !FontFile().empty(); }

  // colour: the label's colour (its alpha is applied when drawing, not here).
  const TextTexture* Get(const engine::Text& text, engine::Color colour, float pixelScale,
                         float boxWidthPx, int64_t frame);
  // The font's measures, as texts are laid out for drawing (an estimate without a font).
  int Width(std::string_view utf8, int px, bool bold);
  int LineSkip(int px);
  // Lets go of texts not drawn in the last maxAge frames.
  void Evict(int64_t frame, int64_t maxAge);
  size_t Size() const { return cache_.size(); }

 private:
  TTF_Font* Font(int px, bool bold, int outline);
  TextTexture Render(const engine::Text& text, engine::Color colour, int px, float boxWidthPx,
                     int outlinePx);

  SDL_Renderer* renderer_;
  const std::string& FontFile() const;
  mutable std::function<std::string()> findFont_;
  mutable std::string fontFile_;
  TTF_Font* face_ = nullptr;
  int facePx_ = 0;
  bool faceFailed_ = false;
  std::unordered_map<std::string, TextTexture> cache_;
  std::string key_;
};

// The world's font metrics from the font texts are drawn with.
class SdlFontMetrics : public engine::FontMetrics {
 public:
  explicit SdlFontMetrics(TextCache& cache) : cache_(cache) {}
  int Width(std::string_view utf8, int px, bool bold) override {
    return cache_.Width(utf8, px, bold);
  }
  int LineSkip(int px) override { return cache_.LineSkip(px); }

 private:
  TextCache& cache_;
};

}  // namespace pairpath::platform
