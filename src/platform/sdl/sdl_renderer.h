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

  void Draw(const engine::World& world);
  bool HasFont() const { return text_.HasFont(); }

 private:
  struct Tex {
    SDL_Texture* texture;
    int64_t lastUsed;
  };
  SDL_Texture* TextureFor(const engine::Picture& p);
  void DrawImage(const engine::DrawItem& item, float scale, SDL_FPoint origin);
  void DrawText(const engine::DrawItem& item, float scale, SDL_FPoint origin);

  SDL_Renderer* r_;
  TextCache text_;
  std::unordered_map<uint64_t, Tex> textures_;
  SDL_Texture* white_ = nullptr;
  std::vector<engine::DrawItem> items_;
  int64_t frame_ = 0;
};

}  // namespace pairpath::platform
