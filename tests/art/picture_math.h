#pragma once

#include <array>
#include <vector>

#include "engine/math.h"
#include "engine/picture.h"

namespace pairpath::art::testing {

// A picture in linear light, straight alpha: what the eye adds up when pixels shrink.
struct LinearImage {
  int width = 0, height = 0;
  std::vector<std::array<float, 4>> px;  // r, g, b linear; a
  std::array<float, 4>& At(int x, int y) { return px[size_t(y) * width + x]; }
  const std::array<float, 4>& At(int x, int y) const { return px[size_t(y) * width + x]; }
};

float ToLinear(uint8_t v);
float ToSrgb(float linear);  // 0..1 encoded

LinearImage FromPicture(const engine::Picture& p);
// Composites `top` over `image` with its top left corner at (x, y) (whole pixels).
void DrawOver(LinearImage& image, const LinearImage& top, int x, int y);
// Shrinks to width × height by averaging the area each new pixel covers.
LinearImage Shrink(const LinearImage& image, int width, int height);

// Colour-vision simulations of Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
enum class Vision { Normal, Deuteranopia, Protanopia };
LinearImage Simulate(const LinearImage& image, Vision vision);

// Relative luminance of a linear pixel (sRGB primaries), and the contrast ratio of two.
float Luminance(const std::array<float, 4>& px);
float ContrastRatio(float luminanceA, float luminanceB);
// The relative luminance of every pixel of a picture within an area of the design (centre and
// size in design units, y up; the picture spans the 1080 × 1920 design area).
std::vector<float> LuminancesIn(const engine::Picture& p, engine::Rect designArea);
// CIE L*a*b* (D65) of a linear pixel, and the CIEDE2000 colour difference of two such colours:
// about 2 is just noticeable side by side, above 10 reads as another colour at a glance.
std::array<float, 3> ToLab(const std::array<float, 4>& px);
float DeltaE2000(const std::array<float, 3>& lab1, const std::array<float, 3>& lab2);
// The lightness a grey-scale rendering shows (luma of the encoded values, 0..1).
float Grey(const std::array<float, 4>& px);

}  // namespace pairpath::art::testing
