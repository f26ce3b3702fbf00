/*
 * Measures pictures for the art tests. 8-bit sRGB pixels become linear light with alpha kept
 * separate from colour, and layering, shrinking and colour-blindness simulation all work on that
 * form, because light adds up correctly only when linear. The remaining functions reduce pixels to
 * numbers that can be compared: luminance, contrast, grey or a Lab colour difference. The only
 * shared state is a lookup table filled on first use.
 */
#include "picture_math.h"

#include <algorithm>
#include <cmath>

namespace pairpath::art::testing {

// Undoes the sRGB curve through a table built once, as a byte has only 256 values. For example 128
// gives about 0.216, not 0.5.
float ToLinear(uint8_t v) {
  static const auto table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const float c = i / 255.0f;
      t[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return t;
  }();
  return table[v];
}

float ToSrgb(float l) {
  // Input beyond 0 to 1 counts as black or full, so the result stays in that range too.
  l = std::clamp(l, 0.0f, 1.0f);
  return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f;
}

LinearImage FromPicture(const engine::Picture& p) {
  LinearImage out{p.width, p.height, std::vector<std::array<float, 4>>(size_t(p.width) * p.height)};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* s = p.At(x, y);
      // Alpha is coverage, not light, so it is scaled without the curve.
      out.At(x, y) = {ToLinear(s[0]), ToLinear(s[1]), ToLinear(s[2]), s[3] / 255.0f};
    }
  return out;
}

// Blends top onto image in place, with its corner at (ox, oy). Offsets may be negative: whatever
// falls outside image is skipped.
void DrawOver(LinearImage& image, const LinearImage& top, int ox, int oy) {
  for (int y = 0; y < top.height; ++y)
    for (int x = 0; x < top.width; ++x) {
      const int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height)
        continue;
      const auto& s = top.At(x, y);
      auto& d = image.At(tx, ty);
      // Half-transparent white over opaque black gives a = 0.5 + 1 × 0.5 = 1 and a colour of 0.5.
      // Dividing by a turns the weighted sum back into plain colour; where both layers are clear,
      // a is 0 and black is stored.
      const float a = s[3] + d[3] * (1 - s[3]);
      for (int k = 0; k < 3; ++k)
        d[k] = a > 0 ? (s[k] * s[3] + d[k] * d[3] * (1 - s[3])) / a : 0;
      // Set last, since the colour loop still needs the old alpha.
      d[3] = a;
    }
}

LinearImage Shrink(const LinearImage& image, int width, int height) {
  LinearImage out{width, height, std::vector<std::array<float, 4>>(size_t(width) * height)};
  // Source pixels per new pixel, rarely whole. From 120 to 33 wide it is 3.64, so new pixel 1
  // spans 3.64 to 7.27: it takes 0.36 of source pixel 3, all of 4 to 6 and 0.27 of 7.
  const float fx = float(image.width) / width, fy = float(image.height) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Each source pixel counts by how much of it lies in the new pixel's footprint.
      const float x0 = x * fx, x1 = x0 + fx, y0 = y * fy, y1 = y0 + fy;
      std::array<float, 4> sum{};
      float weight = 0;
      for (int sy = int(y0); sy < std::min(image.height, int(std::ceil(y1))); ++sy)
        for (int sx = int(x0); sx < std::min(image.width, int(std::ceil(x1))); ++sx) {
          const float w = (std::min(x1, sx + 1.0f) - std::max(x0, float(sx))) *
                          (std::min(y1, sy + 1.0f) - std::max(y0, float(sy)));
          const auto& p = image.At(sx, sy);
          // Colour is weighted by alpha as well as area, so the hidden colour of clear pixels does
          // not bleed into the edges.
          for (int k = 0; k < 3; ++k)
            sum[k] += p[k] * p[3] * w;
          sum[3] += p[3] * w;
          weight += w;
        }
      auto& d = out.At(x, y);
      for (int k = 0; k < 3; ++k)
        d[k] = sum[3] > 0 ? sum[k] / sum[3] : 0;
      d[3] = weight > 0 ? sum[3] / weight : 0;
    }
  return out;
}

LinearImage Simulate(const LinearImage& image, Vision vision) {
  using M = std::array<std::array<float, 3>, 3>;
  // The rows of both matrices add up to 1, so greys come out unchanged and only hues shift.
  static constexpr M kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                    {0.280085f, 0.672501f, 0.047413f},
                                    {-0.011820f, 0.042940f, 0.968881f}}};
  static constexpr M kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                                  {0.114503f, 0.786281f, 0.099216f},
                                  {-0.003882f, -0.048116f, 1.051998f}}};
  if (vision == Vision::Normal)
    return image;
  const M& m = vision == Vision::Deuteranopia ? kDeuteranopia : kProtanopia;
  LinearImage out = image;
  for (auto& p : out.px) {
    // A copy, because each output channel needs all three original ones while p is being
    // overwritten. The clamp matters for strong colours: pure blue gives a red of -0.228 under
    // deuteranopia.
    const std::array<float, 3> c{p[0], p[1], p[2]};
    for (int i = 0; i < 3; ++i)
      p[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0f, 1.0f);
  }
  return out;
}

// Expects linear light and ignores alpha. Dividing by the white point makes white come out as
// about (100, 0, 0).
std::array<float, 3> ToLab(const std::array<float, 4>& p) {
  const double r = p[0], g = p[1], b = p[2];
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const auto f = [](double t) {
    // The cube root and the straight line meet at this threshold, both giving 24/116, so there is
    // no jump.
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {float(116 * fy - 16), float(500 * (fx - fy)), float(200 * (fy - fz))};
}

float DeltaE2000(const std::array<float, 3>& c1, const std::array<float, 3>& c2) {
  // Sharma, Wu and Dalal (2005), with kL = kC = kH = 1.
  constexpr double kPi = 3.14159265358979323846;
  const auto deg = [](double r) { return r * 180 / kPi; };
  const auto rad = [](double d) { return d * kPi / 180; };
  const double L1 = c1[0], a1 = c1[1], b1 = c1[2], L2 = c2[0], a2 = c2[1], b2 = c2[2];
  const double C1 = std::hypot(a1, b1), C2 = std::hypot(a2, b2);
  const double Cm = (C1 + C2) / 2;
  // Near 0.5 for greyish pairs and near 0 for vivid ones, so a is stretched by up to half only
  // where colours are weak.
  const double G = 0.5 * (1 - std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7))));
  const double a1p = (1 + G) * a1, a2p = (1 + G) * a2;
  const double C1p = std::hypot(a1p, b1), C2p = std::hypot(a2p, b2);
  // Hue angle from 0 to 360 degrees; a pure grey has none and gets 0.
  const auto hue = [&](double b, double a) {
    if (a == 0 && b == 0)
      return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  const double dLp = L2 - L1, dCp = C2p - C1p;
  double dhp = 0;
  if (C1p * C2p != 0) {
    dhp = h2p - h1p;
    // Takes the short way round the circle: from 350 to 10 is -340, which becomes 20.
    if (dhp > 180)
      dhp -= 360;
    else if (dhp < -180)
      dhp += 360;
  }
  const double dHp = 2 * std::sqrt(C1p * C2p) * std::sin(rad(dhp / 2));
  const double Lpm = (L1 + L2) / 2, Cpm = (C1p + C2p) / 2;
  // If either colour is grey its hue is 0, so the plain sum is already the other one's hue.
  double hpm = h1p + h2p;
  if (C1p * C2p != 0) {
    // Hues over 180 apart are averaged across the 0 mark: 350 and 30 give (380 - 360) / 2 = 10,
    // not 190.
    if (std::abs(h1p - h2p) <= 180)
      hpm = (h1p + h2p) / 2;
    else
      hpm = h1p + h2p < 360 ? (h1p + h2p + 360) / 2 : (h1p + h2p - 360) / 2;
  }
  const double T = 1 - 0.17 * std::cos(rad(hpm - 30)) + 0.24 * std::cos(rad(2 * hpm)) +
                   0.32 * std::cos(rad(3 * hpm + 6)) - 0.20 * std::cos(rad(4 * hpm - 63));
  // Peaks at hue 275, in the blues, and fades quickly on both sides, so the cross term Rt matters
  // only there.
  const double dTheta = 30 * std::exp(-std::pow((hpm - 275) / 25, 2));
  const double Rc = 2 * std::sqrt(std::pow(Cpm, 7) / (std::pow(Cpm, 7) + std::pow(25.0, 7)));
  const double Sl = 1 + 0.015 * std::pow(Lpm - 50, 2) / std::sqrt(20 + std::pow(Lpm - 50, 2));
  const double Sc = 1 + 0.045 * Cpm;
  const double Sh = 1 + 0.015 * Cpm * T;
  const double Rt = -std::sin(rad(2 * dTheta)) * Rc;
  const double l = dLp / Sl, c = dCp / Sc, h = dHp / Sh;
  return float(std::sqrt(l * l + c * c + h * h + Rt * c * h));
}

float Luminance(const std::array<float, 4>& p) {
  return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

// The order of the arguments does not matter. Results run from 1 for equal luminances to 21 for
// white against black.
float ContrastRatio(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The area is given by centre and size, y up, from the middle of a 1080 × 1920 design; picture
// rows run down, hence the minus on y. In a 540-pixel-wide picture, a centred 1000-unit square
// covers columns 20 to 519 and rows 230 to 729. An area wholly outside gives an empty list, so
// check before averaging.
std::vector<float> LuminancesIn(const engine::Picture& p, engine::Rect area) {
  const float k = p.width / 1080.0f;
  const int x0 = std::max(0, int((540 + area.x - area.width / 2) * k));
  const int x1 = std::min(p.width, int((540 + area.x + area.width / 2) * k));
  const int y0 = std::max(0, int((960 - area.y - area.height / 2) * k));
  const int y1 = std::min(p.height, int((960 - area.y + area.height / 2) * k));
  std::vector<float> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* s = p.At(x, y);
      out.push_back(Luminance({ToLinear(s[0]), ToLinear(s[1]), ToLinear(s[2]), 1}));
    }
  return out;
}

// Unlike Luminance, this weights the sRGB-encoded values, where equal steps look more nearly equal
// to the eye.
float Grey(const std::array<float, 4>& p) {
  return 0.2126f * ToSrgb(p[0]) + 0.7152f * ToSrgb(p[1]) + 0.0722f * ToSrgb(p[2]);
}

}  // namespace pairpath::art::testing
