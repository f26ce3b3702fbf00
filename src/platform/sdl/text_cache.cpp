/*
 * Draws labels into SDL textures and keeps each under a key made of what shapes its pixels. Get
 * builds the key and calls Render on a miss; Render breaks lines by Width, so measuring and
 * drawing go through the same face. Font re-sets that one face on each call, so a pointer from it
 * holds its size and style only until the next call. Without a usable font, measures fall back to
 * estimates and Get returns null.
 */
#include "text_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/rich_text.h"
#include "engine/text_layout.h"

namespace pairpath::platform {

namespace {
SDL_Color ToSdl(engine::Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::function<std::string()> findFont)
    : renderer_(renderer), findFont_(std::move(findFont)) {}

// Const because HasFont calls it; the lookup therefore fills mutable members. An empty answer is
// final too, since the finder is dropped after its first call.
const std::string& TextCache::FontFile() const {
  if (findFont_) {
    fontFile_ = findFont_();
    findFont_ = nullptr;
  }
  return fontFile_;
}

// Must run before the renderer is destroyed and before TTF_Quit, which would leave these textures
// and the face invalid.
TextCache::~TextCache() {
  for (auto& [k, t] : cache_)
    SDL_DestroyTexture(t.texture);
  if (face_)
    TTF_CloseFont(face_);
}

TTF_Font* TextCache::Font(int px, bool bold, int outline) {
  // One face set to each size and style in turn: every open face holds the font's tables.
  if (!face_ && !faceFailed_) {
    face_ = TTF_OpenFont(FontFile().c_str(), px);
    if (!face_) {
      // Remembered, so a bad font file is not reopened and logged for every text.
      faceFailed_ = true;
      engine::Log::Debugf("cannot open font {}: {}", fontFile_, TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(face_, TTF_HINTING_LIGHT);
    facePx_ = px;
  }
  if (!face_)
    return nullptr;
  // Each change empties the face's glyph cache, so only real changes are made.
  if (px != facePx_ && TTF_SetFontSize(face_, px) == 0)
    facePx_ = px;
  const int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (TTF_GetFontStyle(face_) != style)
    TTF_SetFontStyle(face_, style);
  if (TTF_GetFontOutline(face_) != outline)
    TTF_SetFontOutline(face_, outline);
  // If the size change failed, facePx_ still holds the old size, and null is returned rather than
  // a face of the wrong size.
  return facePx_ == px ? face_ : nullptr;
}

// The pointer stays valid while the map grows, but only until Evict removes the entry.
const TextTexture* TextCache::Get(const engine::Text& text, engine::Color colour, float pixelScale,
                                  float boxWidthPx, int64_t frame) {
  if (!HasFont())
    return nullptr;
  const int px = engine::TextPixelSize(text, pixelScale);
  // A visible outline is at least one pixel: width 1 at scale 0.3 rounds to 0 and becomes 1.
  const int outlinePx =
      text.outlineWidth > 0 && text.outlineColor.a > 0
          ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelScale)))
          : 0;
  const int wrapPx = text.wrap ? static_cast<int>(boxWidthPx) : 0;
  // Alpha is forced to 1, so a fading label keeps one key and one texture.
  const uint32_t rgb = colour.WithAlpha(1).ToRgba8();
  key_.clear();
  key_ += text.text;
  // Separates the free text from the numbers, so that text "a1" at size 2 cannot match "a" at size
  // 12.
  key_ += '\x1f';
  key_ += std::to_string(px) + ',' + std::to_string(wrapPx) + ',' + std::to_string(rgb) + ',' +
          std::to_string(outlinePx) + ',' + std::to_string(text.outlineColor.ToRgba8()) + ',' +
          std::to_string(static_cast<int>(text.align)) + ',' + (text.bold ? 'b' : 'n') +
          (text.richText ? 'r' : 'p') + std::to_string(text.lineSpacing);
  auto it = cache_.find(key_);
  if (it == cache_.end()) {
    // A failed render is stored as well, with a null texture, so it is not repeated each frame.
    TextTexture t = Render(text, colour.WithAlpha(1), px, static_cast<float>(wrapPx), outlinePx);
    it = cache_.emplace(key_, t).first;
  }
  it->second.lastUsed = frame;
  return it->second.texture ? &it->second : nullptr;
}

int TextCache::Width(std::string_view utf8, int px, bool bold) {
  if (utf8.empty())
    return 0;
  TTF_Font* font = HasFont() ? Font(px, bold, 0) : nullptr;
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0)
    return engine::EstimatedFontMetrics().Width(utf8, px, bold);
  return w;
}

int TextCache::LineSkip(int px) {
  TTF_Font* font = HasFont() ? Font(px, false, 0) : nullptr;
  return font ? TTF_FontLineSkip(font) : engine::EstimatedFontMetrics().LineSkip(px);
}

void TextCache::Evict(int64_t frame, int64_t maxAge) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // With maxAge 60, a text last used in frame 100 stays in frame 160 and goes in 161.
    if (frame - it->second.lastUsed > maxAge) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

TextTexture TextCache::Render(const engine::Text& text, engine::Color colour, int px, float wrapPx,
                              int outlinePx) {
  const std::vector<engine::TextRun> runs = engine::RunsOf(text, colour);
  TTF_Font* regular = Font(px, false, 0);
  if (!regular)
    return {};
  // Read while the face is plain: the same face is bold or outlined below.
  const int lineSkip = TTF_FontLineSkip(regular);
  const int fontHeight = TTF_FontHeight(regular);
  // Use the result at once: the next call may change the same face.
  auto fontOf = [&](size_t run, int outline) { return Font(px, runs[run].bold, outline); };
  const std::vector<engine::TextLine> lines = engine::BreakLines(
      runs, static_cast<int>(wrapPx),
      [&](const std::string& s, size_t run) { return Width(s, px, runs[run].bold); });

  const int lineHeight = static_cast<int>(std::lround(lineSkip * text.lineSpacing));
  // Starts at 1 so that text without width still gets a valid canvas.
  int maxWidth = 1;
  for (const engine::TextLine& l : lines)
    maxWidth = std::max(maxWidth, l.width);
  const int pad = outlinePx + 1;
  const int W = maxWidth + pad * 2;
  // Tight spacing makes the last line taller than its step. With font height 40, step 30, two
  // lines and pad 1, H is 60 + 2 + 10 = 72.
  const int H =
      lineHeight * static_cast<int>(lines.size()) + pad * 2 + std::max(0, fontHeight - lineHeight);
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas)
    return {};
  SDL_FillRect(canvas, nullptr, 0);

  for (size_t li = 0; li < lines.size(); ++li) {
    const engine::TextLine& l = lines[li];
    // For maxWidth 100, a line of 60 and pad 1, x0 is 1 at the left, 21 centred and 41 at the
    // right.
    int x0 = pad;
    if (text.align == engine::HAlign::Center)
      x0 = pad + (maxWidth - l.width) / 2;
    if (text.align == engine::HAlign::Right)
      x0 = pad + maxWidth - l.width;
    const int y0 = pad + static_cast<int>(li) * lineHeight;
    for (const engine::TextLine::Piece& p : l.pieces) {
      if (p.text.empty())
        continue;
      if (outlinePx > 0) {
        SDL_Surface* o = TTF_RenderUTF8_Blended(fontOf(p.run, outlinePx), p.text.c_str(),
                                                ToSdl(text.outlineColor.WithAlpha(1)));
        if (o) {
          SDL_SetSurfaceBlendMode(o, SDL_BLENDMODE_BLEND);
          // An outlined surface is larger by outlinePx on each side, so it is moved back by that
          // much to lie evenly around the fill; pad leaves room for it.
          SDL_Rect at{x0 + p.x - outlinePx, y0 - outlinePx, o->w, o->h};
          SDL_BlitSurface(o, nullptr, canvas, &at);
          SDL_FreeSurface(o);
        }
      }
      SDL_Surface* s =
          TTF_RenderUTF8_Blended(fontOf(p.run, 0), p.text.c_str(), ToSdl(runs[p.run].color));
      if (!s)
        continue;
      // Onto an empty canvas the pixels are copied as they are; over an outline they blend.
      SDL_SetSurfaceBlendMode(s, outlinePx > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_Rect at{x0 + p.x, y0, s->w, s->h};
      SDL_BlitSurface(s, nullptr, canvas, &at);
      SDL_FreeSurface(s);
    }
  }
  TextTexture t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
  t.width = W;
  t.height = H;
  // The texture has its own copy of the pixels, so the canvas can go even when creating the
  // texture failed.
  SDL_FreeSurface(canvas);
  if (t.texture)
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace pairpath::platform
