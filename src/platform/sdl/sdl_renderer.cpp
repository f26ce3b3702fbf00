#include "sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/text.h"

namespace pairpath::platform {

namespace {
Uint8 Ch(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

void Modulate(SDL_Texture* t, const engine::Color& c) {
  SDL_SetTextureColorMod(t, Ch(c.r), Ch(c.g), Ch(c.b));
  SDL_SetTextureAlphaMod(t, Ch(c.a));
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontFile)
    : r_(renderer), text_(renderer, std::move(fontFile)) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, 0xffffffff);
  white_ = SDL_CreateTextureFromSurface(r_, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : textures_)
    SDL_DestroyTexture(t.texture);
  SDL_DestroyTexture(white_);
}

SDL_Texture* SdlRenderer::TextureFor(const engine::Picture& p) {
  auto it = textures_.find(p.uid);
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                         p.width * 4, SDL_PIXELFORMAT_ABGR8888);
  SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r_, s) : nullptr;
  if (s)
    SDL_FreeSurface(s);
  if (t)
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  textures_[p.uid] = {t, frame_};
  return t;
}

void SdlRenderer::DrawImage(const engine::DrawItem& item, float scale, SDL_FPoint origin) {
  const engine::Affine& m = item.matrix;
  const engine::Vec2 c = m.Translation();
  const float sx = m.ScaleX(), sy = m.ScaleY();
  float w = item.size.x * sx * scale;
  float h = item.size.y * sy * scale;
  const float cx = origin.x + c.x * scale;
  const float cy = origin.y - c.y * scale;
  const double angle = -m.RotationDegrees();
  SDL_Texture* tex = item.picture ? TextureFor(*item.picture) : white_;
  if (!tex)
    return;
  const engine::Picture* p = item.picture;
  if (p && item.preserveAspect && p->width > 0 && p->height > 0) {
    const float k = std::min(w / p->width, h / p->height);
    w = p->width * k;
    h = p->height * k;
  }
  const bool opaque = p && p->opaque && item.color.a >= 0.999f;
  SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  Modulate(tex, item.color);

  if (p && p->HasBorder() && std::abs(angle) < 0.01) {
    // Nine pieces: corners keep their size, edges stretch one way, the middle both.
    const float k = scale * std::min(sx, sy) / p->borderScale;
    float bl = p->border[0] * k, bt = p->border[1] * k, br = p->border[2] * k,
          bb = p->border[3] * k;
    const float fx = std::min(1.0f, w / std::max(bl + br, 1e-3f));
    const float fy = std::min(1.0f, h / std::max(bt + bb, 1e-3f));
    bl *= fx, br *= fx, bt *= fy, bb *= fy;
    const int sxs[4] = {0, p->border[0], p->width - p->border[2], p->width};
    const int sys[4] = {0, p->border[1], p->height - p->border[3], p->height};
    const float x0 = cx - w / 2, y0 = cy - h / 2;
    const float dxs[4] = {x0, x0 + bl, x0 + w - br, x0 + w};
    const float dys[4] = {y0, y0 + bt, y0 + h - bb, y0 + h};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        SDL_Rect src{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
        SDL_FRect dst{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0)
          continue;
        SDL_RenderCopyF(r_, tex, &src, &dst);
      }
    return;
  }
  SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
  if (std::abs(angle) < 0.01)
    SDL_RenderCopyF(r_, tex, nullptr, &dst);
  else
    SDL_RenderCopyExF(r_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::DrawText(const engine::DrawItem& item, float scale, SDL_FPoint origin) {
  const engine::Text& t = *item.text;
  const engine::Affine& m = item.matrix;
  const float s = scale * m.ScaleY();
  if (s <= 0.01f)
    return;
  const float boxW = item.size.x * scale * m.ScaleX();
  const float boxH = item.size.y * s;
  const TextTexture* tex = text_.Get(t, item.color, s, boxW, frame_);
  if (!tex)
    return;
  const engine::Vec2 c = m.Translation();
  const float cx = origin.x + c.x * scale;
  const float cy = origin.y - c.y * scale;
  float x = cx - tex->width / 2.0f;
  if (t.align == engine::HAlign::Left)
    x = cx - boxW / 2;
  if (t.align == engine::HAlign::Right)
    x = cx + boxW / 2 - tex->width;
  float y = cy - tex->height / 2.0f;
  if (t.valign == engine::VAlign::Top)
    y = cy - boxH / 2;
  if (t.valign == engine::VAlign::Bottom)
    y = cy + boxH / 2 - tex->height;
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(tex->width),
                static_cast<float>(tex->height)};
  SDL_SetTextureAlphaMod(tex->texture, Ch(item.color.a));
  const double angle = -m.RotationDegrees();
  if (std::abs(angle) < 0.01)
    SDL_RenderCopyF(r_, tex->texture, nullptr, &dst);
  else
    SDL_RenderCopyExF(r_, tex->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::Draw(const engine::World& world) {
  ++frame_;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r_, &ow, &oh);
  const engine::Camera* cam = world.MainCamera();
  const engine::Rect rc = cam ? cam->rect : engine::Rect{0, 0, 1, 1};
  const engine::Color bar = cam ? cam->barColor : engine::Color::Black();
  const engine::Color bg = cam ? cam->background : engine::Color::Black();

  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, Ch(bar.r), Ch(bar.g), Ch(bar.b), 255);
  SDL_RenderClear(r_);
  const SDL_Rect vp{static_cast<int>(std::lround(rc.x * ow)),
                    static_cast<int>(std::lround((1 - rc.y - rc.height) * oh)),
                    static_cast<int>(std::lround(rc.width * ow)),
                    static_cast<int>(std::lround(rc.height * oh))};
  SDL_SetRenderDrawColor(r_, Ch(bg.r), Ch(bg.g), Ch(bg.b), 255);
  SDL_RenderFillRect(r_, &vp);
  SDL_RenderSetClipRect(r_, &vp);

  const float scale = std::min(vp.w / engine::kDesignWidth, vp.h / engine::kDesignHeight);
  const SDL_FPoint origin{vp.x + vp.w / 2.0f, vp.y + vp.h / 2.0f};
  engine::BuildDrawList(world, items_);
  for (const engine::DrawItem& item : items_) {
    if (item.kind == engine::DrawItem::kImage)
      DrawImage(item, scale, origin);
    else
      DrawText(item, scale, origin);
  }
  SDL_RenderSetClipRect(r_, nullptr);

  if (frame_ % 120 == 0) {
    text_.Evict(frame_);
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (frame_ - it->second.lastUsed > 600) {
        SDL_DestroyTexture(it->second.texture);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace pairpath::platform
