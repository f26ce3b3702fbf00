#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/text.h"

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
  TextCache(SDL_Renderer* renderer, std::string fontFile);
  ~TextCache();
  bool HasFont() const { return !fontFile_.empty(); }

  // colour: the label's colour (its alpha is applied when drawing, not here).
  const TextTexture* Get(const engine::Text& text, engine::Color colour, float pixelScale,
                         float boxWidthPx, int64_t frame);
  // Lets go of texts not drawn in the last maxAge frames.
  void Evict(int64_t frame, int64_t maxAge);
  size_t Size() const { return cache_.size(); }

 private:
  TTF_Font* Font(int px, bool bold, int outline);
  TextTexture Render(const engine::Text& text, engine::Color colour, int px, float boxWidthPx,
                     int outlinePx);

  SDL_Renderer* renderer_;
  std::string fontFile_;
  TTF_Font* face_ = nullptr;
  int facePx_ = 0;
  bool faceFailed_ = false;
  std::unordered_map<std::string, TextTexture> cache_;
  std::string key_;
};

}  // namespace pairpath::platform
