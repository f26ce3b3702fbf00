/*
 * Draws the world's list of images and texts with SDL, doing as little as the last frame allows.
 * Draw hashes each item first and stops if nothing changed; otherwise it turns the items into
 * plans, which pick a texture and a target rectangle, and submits them either for the whole output
 * or only inside the regions that differ. Textures are cached and stamped with the frame number,
 * which later decides what is evicted. On a software renderer, scaled pictures are prepared once
 * at their final size, so that later frames copy them without scaling.
 */
#include "sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/text.h"

namespace pairpath::platform {

namespace {
// Clamps, then rounds to the nearest step: 0.5 gives 128, and 1.7 gives 255.
Uint8 Ch(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// The picture's own pixels seen as a surface (no copy); null when SDL cannot make one.
SDL_Surface* SurfaceOver(const engine::Picture& p) {
  // The surface borrows the picture's memory, so it must be freed before those pixels go, and it
  // is only read from despite the cast.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height,
                                            32, p.width * 4, SDL_PIXELFORMAT_ABGR8888);
}

// Whether a texture was already made for this key (null when making it failed: it is not tried
// again); if so it is marked as used in this frame.
template <class Cache, class Key>
bool Held(Cache& cache, const Key& key, int64_t frame, SDL_Texture** texture) {
  auto it = cache.find(key);
  if (it == cache.end())
    return false;
  // The stamp keeps the entry from being evicted while it is in use.
  it->second.lastUsed = frame;
  *texture = it->second.texture;
  return true;
}

// Modulation is state of the texture, and one cached texture may serve several items, so it is set
// again before each draw.
void Modulate(SDL_Texture* t, const engine::Color& c) {
  SDL_SetTextureColorMod(t, Ch(c.r), Ch(c.g), Ch(c.b));
  SDL_SetTextureAlphaMod(t, Ch(c.a));
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::function<std::string()> findFont)
    : r_(renderer), text_(renderer, std::move(findFont)) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(s, nullptr, 0xffffffff);
  // Plain colours are drawn by stretching this white texture and modulating it with the colour.
  white_ = SDL_CreateTextureFromSurface(r_, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Drawing in parts needs a window, since the regions drawn are later pushed to the window's
  // surface.
  if (SDL_Window* window = software_ ? SDL_RenderGetWindow(r_) : nullptr) {
    partialAllowed_ = true;
    const Uint32 f = SDL_GetWindowPixelFormat(window);
    // A copy in the window's own format needs no pixel conversion when drawn. Formats with alpha
    // or another pixel size are passed over.
    if (SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_ALPHA(f))
      copyFormat_ = f;
  }
}

// With copy set, the surface is converted to the window's format, which drops alpha, so this suits
// opaque pictures only. If the conversion or the texture fails, the ordinary texture with alpha is
// made instead.
SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* s, bool copy) {
  if (copy && copyFormat_) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, copyFormat_, 0);
    SDL_Texture* t = c ? SDL_CreateTextureFromSurface(r_, c) : nullptr;
    if (c)
      SDL_FreeSurface(c);
    if (t)
      return t;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
  if (t)
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The callback draws into a surface laid over the locked texture, and must not keep that surface
// after it returns. Any failure destroys the texture and gives null.
SDL_Texture* SdlRenderer::PaintTexture(int w, int h, bool copy,
                                       const std::function<bool(SDL_Surface*)>& paint) {
  // Painted straight into the texture's own pixels: a surface to paint in first would be a
  // second copy of them while the texture is made.
  const Uint32 format =
      copy && copyFormat_ ? copyFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888);
  SDL_Texture* t = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    if (t)
      SDL_DestroyTexture(t);
    return nullptr;
  }
  // The pitch is the one SDL gave for the locked texture, which may be wider than w * 4.
  SDL_Surface* dst =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ABGR8888);
  bool ok = dst && paint(dst);
  // A copy's pixels are painted in the pictures' format and turned into the screen's in place,
  // as a conversion of the painted surface would turn them.
  if (ok && format != SDL_PIXELFORMAT_ABGR8888)
    ok = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, pixels, pitch, format, pixels, pitch) ==
         0;
  if (dst)
    SDL_FreeSurface(dst);
  // The pixels may be touched only up to here: the painting and the conversion in place both have
  // to be finished.
  SDL_UnlockTexture(t);
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  if (format == SDL_PIXELFORMAT_ABGR8888)
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : textures_)
    SDL_DestroyTexture(t.texture);
  SDL_DestroyTexture(white_);
}

SDL_Texture* SdlRenderer::TextureFor(const engine::Picture& p, bool copy) {
  // Without a copy format both kinds are the same texture, so they share one entry.
  copy = copy && copyFormat_;
  // The top bit tells a copy from the ordinary texture of the same picture: uid 5 is kept under 5
  // or under 0x8000000000000005.
  const uint64_t key = p.uid ^ (copy ? 1ull << 63 : 0);
  if (SDL_Texture* held = nullptr; Held(textures_, key, frame_, &held))
    return held;
  SDL_Surface* s = SurfaceOver(p);
  SDL_Texture* t = s ? MakeTexture(s, copy) : nullptr;
  if (s)
    SDL_FreeSurface(s);
  textures_[key] = {t, frame_};
  return t;
}

// Gives a see-through picture stretched to exactly w x h. It is never made in the window's format,
// which would lose the alpha that blending needs.
SDL_Texture* SdlRenderer::StretchedFor(const engine::Picture& p, int w, int h) {
  // The last flag keeps this apart from a baked copy of the same picture and size, which is
  // sampled in another way.
  const BakedKey key{p.uid, w, h, 0, 0, false, true};
  if (SDL_Texture* held = nullptr; Held(baked_, key, frame_, &held))
    return held;
  SDL_Surface* src = SurfaceOver(p);
  SDL_Texture* t =
      src ? PaintTexture(w, h, false,
                         [src](SDL_Surface* dst) {
                           return SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0;
                         })
          : nullptr;
  if (src)
    SDL_FreeSurface(src);
  baked_[key] = {t, frame_};
  return t;
}

// Gives the picture at w x h with its borders laid out and its tint multiplied in. Alpha is not
// part of the key or the pixels; the caller applies it when drawing.
SDL_Texture* SdlRenderer::BakedFor(const engine::Picture& p, int w, int h, float borderPx,
                                   uint32_t tint, bool copy) {
  copy = copy && copyFormat_;
  // The border scale is kept in sixteenths of a pixel, so tiny differences share one copy: 1.5 and
  // 1.51 both become 24.
  const BakedKey key{p.uid, w, h, static_cast<int>(std::lround(borderPx * 16)), tint, copy};
  if (SDL_Texture* held = nullptr; Held(baked_, key, frame_, &held))
    return held;
  SDL_Surface* src = SurfaceOver(p);
  auto paint = [&](SDL_Surface* dst) {
    // Pixels replace what is in the new texture, alpha included; blending would mix them with its
    // old contents.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    if (p.HasBorder()) {
      const float k = borderPx;
      float bl = p.border[0] * k, bt = p.border[1] * k, br = p.border[2] * k, bb = p.border[3] * k;
      // Borders that do not fit are shrunk together: two of 20 in a width of 30 get a factor of
      // 0.75 and become 15 each. The small floor avoids dividing by zero when there is no border
      // on this axis.
      const float fx = std::min(1.0f, w / std::max(bl + br, 1e-3f));
      const float fy = std::min(1.0f, h / std::max(bt + bb, 1e-3f));
      bl *= fx, br *= fx, bt *= fy, bb *= fy;
      // Cuts in the picture's own pixels: a width of 64 with borders of 10 and 12 is cut at 0, 10,
      // 52 and 64.
      const int sxs[4] = {0, p.border[0], p.width - p.border[2], p.width};
      const int sys[4] = {0, p.border[1], p.height - p.border[3], p.height};
      // Each cut is rounded once and used by the pieces on both sides of it, so they meet without
      // a gap or an overlap.
      const int dxs[4] = {0, static_cast<int>(std::lround(bl)),
                          static_cast<int>(std::lround(w - br)), w};
      const int dys[4] = {0, static_cast<int>(std::lround(bt)),
                          static_cast<int>(std::lround(h - bb)), h};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          SDL_Rect s{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
          SDL_Rect d{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
          // A piece is empty when its border is zero or the borders use up the whole size.
          if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0)
            SDL_BlitScaled(src, &s, dst, &d);
        }
    } else {
      SDL_BlitScaled(src, nullptr, dst, nullptr);
    }
    // The tint goes into the pixels: an unmodulated copy takes the rasteriser's fast path.
    if (tint != 0xffffffffu) {
      // Red sits in the tint's top byte. With red at 128, a red value of 200 becomes 200 * 128 /
      // 255 = 100; the alpha byte is left as it is.
      const uint32_t tr = tint >> 24, tg = (tint >> 16) & 0xff, tb = (tint >> 8) & 0xff;
      auto* px = static_cast<uint8_t*>(dst->pixels);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* q = px + y * dst->pitch + x * 4;
          q[0] = static_cast<uint8_t>(q[0] * tr / 255);
          q[1] = static_cast<uint8_t>(q[1] * tg / 255);
          q[2] = static_cast<uint8_t>(q[2] * tb / 255);
        }
    }
    return true;
  };
  SDL_Texture* t = src ? PaintTexture(w, h, copy, paint) : nullptr;
  if (src)
    SDL_FreeSurface(src);
  baked_[key] = {t, frame_};
  return t;
}

namespace {
// Rounds outwards, so a partly touched pixel counts: 10.2 to 20.1 becomes 10 to 21 before the
// margin.
PixelRect Around(float x0, float y0, float x1, float y1, int margin) {
  return {static_cast<int>(std::floor(x0)) - margin, static_cast<int>(std::floor(y0)) - margin,
          static_cast<int>(std::ceil(x1)) + margin, static_cast<int>(std::ceil(y1)) + margin};
}

// The box of a w x h rectangle centred at (cx, cy), turned by degrees.
PixelRect Turned(float cx, float cy, float w, float h, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180;
  // At 90 degrees a 100 x 50 rectangle gets half sizes of 25 and 50, its sides swapped.
  const float hw = static_cast<float>((std::abs(w * std::cos(a)) + std::abs(h * std::sin(a))) / 2);
  const float hh = static_cast<float>((std::abs(w * std::sin(a)) + std::abs(h * std::cos(a))) / 2);
  // SDL turns into a surface rounded up on each side.
  return Around(cx - hw, cy - hh, cx + hw, cy + hh, 3);
}

PixelRect Of(const SDL_Rect& r) {
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}
}  // namespace

// Picks the cheapest way to draw an image that is open to it: a baked copy, then a stretched copy,
// then the picture's own texture, whole, in nine pieces or turned. If a prepared copy cannot be
// made, the next way is tried. A plan that ends without a texture has empty bounds and draws
// nothing.
SdlRenderer::Plan SdlRenderer::PlanImage(const engine::DrawItem& item, float scale,
                                         SDL_FPoint origin) {
  Plan plan;
  const engine::Affine& m = item.matrix;
  const engine::Vec2 c = m.Translation();
  const float sx = m.ScaleX(), sy = m.ScaleY();
  float w = item.size.x * sx * scale;
  float h = item.size.y * sy * scale;
  const float cx = origin.x + c.x * scale;
  // Design y grows upwards from the centre, screen y downwards: with the origin at 480 and a scale
  // of 1, y = 100 lands at 380. The angle is negated below for the same reason.
  const float cy = origin.y - c.y * scale;
  const double angle = -m.RotationDegrees();
  const engine::Picture* p = item.picture;
  if (p && item.preserveAspect && p->width > 0 && p->height > 0) {
    // The smaller ratio fits the picture inside the box: 100 x 200 in 300 x 300 gives k = 1.5 and
    // a size of 150 x 300.
    const float k = std::min(w / p->width, h / p->height);
    w = p->width * k;
    h = p->height * k;
  }
  // From 0.999 up, alpha rounds to 255, so replacing the pixels below gives the same result as
  // blending.
  const bool opaque = p && p->opaque && item.color.a >= 0.999f;
  plan.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (software_ && p && std::abs(angle) < 0.01 && (p->HasBorder() || p->opaque)) {
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    // At the picture's own size there is no scaling to save. The upper limit bounds the memory one
    // copy can take.
    if (iw > 0 && ih > 0 && iw <= 4096 && ih <= 4096 && (iw != p->width || ih != p->height)) {
      const float k = scale * std::min(sx, sy) / p->borderScale;
      // Alpha is forced to full in the key, so a picture that fades uses one baked copy for all
      // its steps; the real alpha goes into plan.color.
      const uint32_t tint = item.color.WithAlpha(1).ToRgba8() | 0xff;
      if (SDL_Texture* b = BakedFor(*p, iw, ih, k, tint, opaque)) {
        plan.op = Plan::kCopy;
        plan.texture = b;
        plan.color = engine::Color(1, 1, 1, item.color.a);
        plan.dst = {static_cast<int>(std::lround(cx - w / 2)),
                    static_cast<int>(std::lround(cy - h / 2)), iw, ih};
        plan.layer.bounds = Of(plan.dst);
        return plan;  // unscaled: cut-safe
      }
    }
  }
  if (software_ && p && !opaque && !p->HasBorder() && std::abs(angle) < 0.01) {
    // SDL cuts the rectangle to whole pixels towards zero and, when that is another size than the
    // picture's, stretches the picture to it on every frame. Only a rectangle inside the area
    // drawn: one cut at its edge would be sampled otherwise.
    const float x = cx - w / 2, y = cy - h / 2;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    if (iw > 0 && ih > 0 && iw <= 4096 && ih <= 4096 && (iw != p->width || ih != p->height) &&
        ix >= visible_.x && iy >= visible_.y && ix + iw <= visible_.x + visible_.w &&
        iy + ih <= visible_.y + visible_.h) {
      // The colour stays out of this copy and is modulated at each draw, so tinting needs no new
      // stretch.
      if (SDL_Texture* st = StretchedFor(*p, iw, ih)) {
        plan.op = Plan::kCopy;
        plan.texture = st;
        plan.color = item.color;
        plan.dst = {ix, iy, iw, ih};
        plan.layer.bounds = Of(plan.dst);
        return plan;  // unscaled: cut-safe
      }
    }
  }
  // Made only here: a picture drawn from its baked copy needs no texture at its own size.
  const bool copy = opaque && std::abs(angle) < 0.01 && !p->HasBorder() && w == p->width &&
                    h == p->height && item.color.WithAlpha(1).ToRgba8() == 0xffffffffu;
  // An item without a picture is a plain colour, drawn from the white texture.
  SDL_Texture* tex = p ? TextureFor(*p, copy) : white_;
  if (!tex)
    return plan;
  plan.texture = tex;
  plan.color = item.color;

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
    plan.op = Plan::kPieces;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        SDL_Rect src{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
        SDL_FRect dst{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0)
          continue;
        // Empty pieces are left out and the rest packed to the front, so Submit reads only the
        // first plan.pieces entries.
        plan.pieceSrc[plan.pieces] = src;
        plan.pieceDst[plan.pieces] = dst;
        ++plan.pieces;
      }
    plan.layer.bounds = Around(x0, y0, x0 + w, y0 + h, 0);
    // The pieces are stretched as they are drawn, so a clip edge through one could change how it
    // is sampled.
    plan.layer.cutSafe = false;
    return plan;
  }
  plan.fdst = {cx - w / 2, cy - h / 2, w, h};
  // A plain colour looks the same through any part of it, so it is cut to the visible area: a
  // stretched copy reaching past the screen would be made whole in memory first (a cover twice the
  // screen's size is 33 MB at 1080 × 1920).
  if (!p && std::abs(angle) < 0.01 && !ClipToVisible(plan.fdst)) {
    // With no texture Submit passes over the plan, while its layer still takes its place in the
    // list compared with the next frame.
    plan.texture = nullptr;
    return plan;
  }
  if (std::abs(angle) < 0.01) {
    plan.op = Plan::kCopyF;
    const SDL_FRect& d = plan.fdst;
    plan.layer.bounds = Around(d.x, d.y, d.x + d.w, d.y + d.h, 0);
    // SDL cuts the rectangle to whole pixels; at the picture's size it then copies unscaled.
    plan.layer.cutSafe =
        p && static_cast<int>(d.w) == p->width && static_cast<int>(d.h) == p->height;
  } else {
    plan.op = Plan::kTurned;
    plan.angle = angle;
    // The turned box is larger than the rectangle itself; too small a box would leave old pixels
    // behind when the item moves.
    plan.layer.bounds = Turned(cx, cy, w, h, angle);
    plan.layer.cutSafe = false;
  }
  return plan;
}

// Draws one plan under the clip that Draw has set. With several changed regions the same plan may
// come here once for each region it touches, so it is not altered.
void SdlRenderer::Submit(const Plan& plan) {
  if (!plan.texture)
    return;
  SDL_SetTextureBlendMode(plan.texture, plan.blend);
  if (plan.alphaOnly)
    SDL_SetTextureAlphaMod(plan.texture, Ch(plan.color.a));
  else
    Modulate(plan.texture, plan.color);
  switch (plan.op) {
    case Plan::kCopy:
      SDL_RenderCopy(r_, plan.texture, nullptr, &plan.dst);
      break;
    case Plan::kCopyF:
    case Plan::kText:
      SDL_RenderCopyF(r_, plan.texture, nullptr, &plan.fdst);
      break;
    case Plan::kTurned:
      // The null centre turns the rectangle about its own middle, which is the point Turned takes
      // for the bounds.
      SDL_RenderCopyExF(r_, plan.texture, nullptr, &plan.fdst, plan.angle, nullptr, SDL_FLIP_NONE);
      break;
    case Plan::kPieces:
      for (int i = 0; i < plan.pieces; ++i)
        SDL_RenderCopyF(r_, plan.texture, &plan.pieceSrc[i], &plan.pieceDst[i]);
      break;
  }
}

// Cuts r to the visible area, or returns false and leaves r alone when nothing of it shows. With 0
// to 540 visible, an r from -100 to 900 becomes 0 to 540.
bool SdlRenderer::ClipToVisible(SDL_FRect& r) const {
  const float x0 = std::max(r.x, static_cast<float>(visible_.x));
  const float y0 = std::max(r.y, static_cast<float>(visible_.y));
  const float x1 = std::min(r.x + r.w, static_cast<float>(visible_.x + visible_.w));
  const float y1 = std::min(r.y + r.h, static_cast<float>(visible_.y + visible_.h));
  if (x1 <= x0 || y1 <= y0)
    return false;
  r = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Places the cached texture of a text inside the item's box by its alignment. Text too small to
// see, or without a texture, gives a plan that draws nothing.
SdlRenderer::Plan SdlRenderer::PlanText(const engine::DrawItem& item, float scale,
                                        SDL_FPoint origin) {
  Plan plan;
  const engine::Text& t = *item.text;
  const engine::Affine& m = item.matrix;
  // Letter size follows the vertical scale alone; the horizontal scale only changes the width of
  // the box.
  const float s = scale * m.ScaleY();
  if (s <= 0.01f)
    return plan;
  const float boxW = item.size.x * scale * m.ScaleX();
  const float boxH = item.size.y * s;
  const TextTexture* tex = text_.Get(t, item.color, s, boxW, frame_);
  if (!tex)
    return plan;
  const engine::Vec2 c = m.Translation();
  const float cx = origin.x + c.x * scale;
  const float cy = origin.y - c.y * scale;
  // Centred unless an alignment below says otherwise. The texture may be wider than the box, and
  // then reaches past it on both sides.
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
  plan.texture = tex->texture;
  plan.blend = SDL_BLENDMODE_BLEND;
  plan.alphaOnly = true;  // the colour is in the text's pixels
  plan.color = item.color;
  // Whole pixels keep the letters sharp, as the texture is then copied one to one: a width of 101
  // centred at 270 starts at 219.5 and is moved to 220.
  plan.fdst = {std::round(x), std::round(y), static_cast<float>(tex->width),
               static_cast<float>(tex->height)};
  const double angle = -m.RotationDegrees();
  if (std::abs(angle) < 0.01) {
    plan.op = Plan::kText;
    plan.layer.bounds =
        Around(plan.fdst.x, plan.fdst.y, plan.fdst.x + plan.fdst.w, plan.fdst.y + plan.fdst.h, 0);
  } else {
    plan.op = Plan::kTurned;
    plan.angle = angle;
    // The centre is that of the placed texture, not of the item's box: aligned text is turned
    // about its own middle.
    plan.layer.bounds = Turned(plan.fdst.x + plan.fdst.w / 2, plan.fdst.y + plan.fdst.h / 2,
                               plan.fdst.w, plan.fdst.h, angle);
    plan.layer.cutSafe = false;
  }
  return plan;
}

namespace {
// Each byte is mixed in and then multiplied through, so the same bytes in another order give
// another result.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i)
    h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
// Hashes the value's raw bytes, padding included, so it suits types without padding; with it,
// equal values could hash differently.
template <typename T>
uint64_t Mix(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}
constexpr uint64_t kHashStart = 1469598103934665603ull;

// Everything of one item that decides its pixels.
uint64_t Look(const engine::DrawItem& it) {
  uint64_t h = kHashStart;
  h = Mix(h, it.kind);
  h = Mix(h, it.matrix);
  h = Mix(h, it.size);
  h = Mix(h, it.color);
  h = Mix(h, it.preserveAspect);
  // A picture counts by its uid alone, as in the texture caches, so new pixels need a new uid to
  // show.
  h = Mix(h, it.picture ? it.picture->uid : 0);
  if (it.text) {
    const engine::Text& t = *it.text;
    h = Mix(h, t.text.data(), t.text.size());
    h = Mix(h, t.fontSize);
    h = Mix(h, t.align);
    h = Mix(h, t.valign);
    // Gathered in an array, the three flags lie side by side with no padding between them.
    const bool flags[3] = {t.richText, t.bold, t.wrap};
    h = Mix(h, flags);
    h = Mix(h, t.lineSpacing);
    h = Mix(h, t.outlineColor);
    h = Mix(h, t.outlineWidth);
  }
  return h;
}
}  // namespace

// Compares, plans, draws and then evicts, in that order. It does not present: the result tells the
// caller whether nothing, some regions or the whole output was drawn. With force set, the frame is
// drawn whole even if it looks the same.
DrawResult SdlRenderer::Draw(const engine::World& world, bool force) {
  ++frame_;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r_, &ow, &oh);
  const engine::Camera* cam = world.MainCamera();
  // Without a camera the design area fills the whole output, on black.
  const engine::Rect rc = cam ? cam->rect : engine::Rect{0, 0, 1, 1};
  const engine::Color bar = cam ? cam->barColor : engine::Color::Black();
  const engine::Color bg = cam ? cam->background : engine::Color::Black();

  // The camera's rectangle is measured from the bottom, SDL's from the top: y = 0.2 and height =
  // 0.7 on 1000 pixels start at 100.
  const SDL_Rect vp{static_cast<int>(std::lround(rc.x * ow)),
                    static_cast<int>(std::lround((1 - rc.y - rc.height) * oh)),
                    static_cast<int>(std::lround(rc.width * ow)),
                    static_cast<int>(std::lround(rc.height * oh))};
  // The smaller ratio keeps the whole design area inside the viewport.
  const float scale = std::min(vp.w / engine::kDesignWidth, vp.h / engine::kDesignHeight);
  const SDL_FPoint origin{vp.x + vp.w / 2.0f, vp.y + vp.h / 2.0f};
  engine::BuildDrawList(world, items_);

  uint64_t frameLook = kHashStart;
  frameLook = Mix(frameLook, ow);
  frameLook = Mix(frameLook, oh);
  frameLook = Mix(frameLook, rc);
  frameLook = Mix(frameLook, bar);
  frameLook = Mix(frameLook, bg);
  looks_.resize(items_.size());
  // The sizes are compared first, because the loop reads lastLayers_ by the index of the new items
  // only while same holds.
  bool same = frameLook == lastFrameLook_ && looks_.size() == lastLayers_.size();
  for (size_t i = 0; i < items_.size(); ++i) {
    looks_[i] = Look(items_[i]);
    same = same && looks_[i] == lastLayers_[i].look;
  }
  // Leaving here, before any plan is made, means a still frame makes no texture and evicts none.
  if (!force && same)
    return DrawResult::kUnchanged;

  // Set before planning, because PlanImage and ClipToVisible measure against it.
  visible_ = vp;
  plans_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const engine::DrawItem& item = items_[i];
    plans_.push_back(item.kind == engine::DrawItem::kImage ? PlanImage(item, scale, origin)
                                                           : PlanText(item, scale, origin));
    plans_.back().layer.look = looks_[i];
  }
  layers_.clear();
  for (const Plan& p : plans_)
    layers_.push_back(p.layer);

  // Bars around the design area, then its background unless an opaque picture covers it all
  // (every pixel costs on a software rasteriser).
  bool covered = false;
  if (!items_.empty()) {
    const engine::DrawItem& first = items_.front();
    if (first.kind == engine::DrawItem::kImage && first.picture && first.picture->opaque &&
        first.color.a >= 0.999f && std::abs(first.matrix.RotationDegrees()) < 0.01f) {
      const engine::Vec2 c = first.matrix.Translation();
      const float hw = first.size.x * first.matrix.ScaleX() * scale / 2;
      const float hh = first.size.y * first.matrix.ScaleY() * scale / 2;
      const float cx = origin.x + c.x * scale, cy = origin.y - c.y * scale;
      // Half a pixel of slack allows for rounding: in a viewport from 0 to 540, a picture from 0.3
      // to 539.6 still covers it.
      covered = cx - hw <= vp.x + 0.5f && cx + hw >= vp.x + vp.w - 0.5f && cy - hh <= vp.y + 0.5f &&
                cy + hh >= vp.y + vp.h - 0.5f;
    }
  }

  // Only the software rasteriser keeps the last frame in the window's own pixels; elsewhere every
  // frame is drawn whole.
  const PixelRect area = Of(vp);
  // A change of size, camera rectangle or bar colour alters frameLook and asks for a whole frame,
  // since the drawing by regions leaves the bars alone.
  const bool partial = software_ && partialAllowed_ && !force && frameLook == lastFrameLook_ &&
                       ChangedRegions(lastLayers_, layers_, area, changed_);
  lastFrameLook_ = frameLook;
  // The new layers become the ones to compare with next time; the old list is cleared and filled
  // again then.
  std::swap(lastLayers_, layers_);

  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  if (partial) {
    for (const PixelRect& region : changed_) {
      const SDL_Rect clip{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
      SDL_RenderSetClipRect(r_, &clip);
      if (!covered) {
        SDL_SetRenderDrawColor(r_, Ch(bg.r), Ch(bg.g), Ch(bg.b), 255);
        // The region starts from the background again: see-through items drawn over the old pixels
        // would otherwise build up.
        SDL_RenderFillRect(r_, &clip);
      }
      // Unchanged items that touch the region are drawn too, in order, because the pixels under
      // and over the changed one are needed again.
      for (const Plan& p : plans_)
        if (p.layer.bounds.Intersects(region))
          Submit(p);
    }
  } else {
    // The list names the whole output, so no regions of an earlier frame remain in it.
    changed_.assign(1, {0, 0, ow, oh});
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, Ch(bar.r), Ch(bar.g), Ch(bar.b), 255);
    // Above, below, left and right of the viewport; a side without a bar has no width or height
    // and is passed over.
    const SDL_Rect bars[4] = {{0, 0, ow, vp.y},
                              {0, vp.y + vp.h, ow, oh - vp.y - vp.h},
                              {0, vp.y, vp.x, vp.h},
                              {vp.x + vp.w, vp.y, ow - vp.x - vp.w, vp.h}};
    for (const SDL_Rect& b : bars)
      if (b.w > 0 && b.h > 0)
        SDL_RenderFillRect(r_, &b);
    if (!covered) {
      SDL_SetRenderDrawColor(r_, Ch(bg.r), Ch(bg.g), Ch(bg.b), 255);
      SDL_RenderFillRect(r_, &vp);
    }
    // Items may reach outside the design area, and must not paint over the bars.
    SDL_RenderSetClipRect(r_, &vp);
    for (const Plan& p : plans_)
      Submit(p);
  }
  SDL_RenderSetClipRect(r_, nullptr);

  // What the screen that went had drawn is let go at once: it is seldom drawn again soon, and
  // full-screen pictures are large.
  bool screenGone = false;
  // An expired token means the scene root seen earlier is gone. The new root's token is taken, so
  // one change of screen is noticed once.
  if (const engine::Node* root = world.SceneRoot(); root && sceneToken_.expired()) {
    screenGone = true;
    sceneToken_ = root->LifeToken();
  }
  if (screenGone || frame_ % 120 == 0) {
    text_.Evict(frame_, screenGone ? 0 : 300);
    auto evict = [this, screenGone](auto& map, int64_t age) {
      // This frame's textures carry its number, so their age is 0 and they stay even now; whatever
      // the new screen did not draw goes.
      if (screenGone)
        age = 0;
      for (auto it = map.begin(); it != map.end();) {
        if (frame_ - it->second.lastUsed > age) {
          // Dropping an entry whose texture could not be made also lets it be tried again later.
          SDL_DestroyTexture(it->second.texture);
          it = map.erase(it);
        } else {
          ++it;
        }
      }
    };
    // Ages are in frames, looked at only on drawn frames whose number divides by 120, so an entry
    // can outlive its limit. Copies made for one size go sooner than the pictures' own textures.
    evict(textures_, 600);
    evict(baked_, 120);
  }
  return partial ? DrawResult::kChangedRegions : DrawResult::kWhole;
}

}  // namespace pairpath::platform
