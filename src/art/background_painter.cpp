#include "background_painter.h"

#include <algorithm>
#include <cmath>

namespace pairpath::art {

Color StopColor(const std::vector<std::pair<float, Color>>& stops, float t) {
  if (t <= stops.front().first)
    return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].first) {
      const auto& [t0, c0] = stops[i - 1];
      const auto& [t1, c1] = stops[i];
      const float u = (t - t0) / std::max(t1 - t0, 1e-6f);
      // Smooth steps between stops leave no visible kink where two gradients meet.
      return engine::Lerp(c0, c1, u * u * (3 - 2 * u));
    }
  return stops.back().second;
}

void BackgroundPainter::Gradient(std::initializer_list<std::pair<float, Color>> list) {
  const std::vector<std::pair<float, Color>> stops(list);
  const float h = float(cv.Height());
  cv.Rows([&](float y) { return StopColor(stops, y / h); });
}

void BackgroundPainter::Sparkles(int count, Vec2 from, Vec2 to, float rMin, float rMax, Color c,
                                 float aMin, float aMax, float glow) {
  for (int k = 0; k < count; ++k) {
    const Vec2 at = P(Random(from.x, to.x), Random(from.y, to.y));
    // Most lights are small: the square of a uniform draw favours the low end.
    const float u = Random();
    const float r = L(rMin + (rMax - rMin) * u * u);
    const Color tone = c.WithAlpha(Random(aMin, aMax));
    if (Misses(at.y / s, (r / s) * (1 + std::max(glow, 1.0f))))
      continue;
    // Only the larger lights carry a halo; on the small ones it would not show.
    if (glow > 0 && r >= L(2.5f))
      cv.Glow(Circle(at, r * 0.6f), tone.WithAlpha(tone.a * 0.45f), r * glow);
    cv.Draw(Circle(at, r), tone, std::max(1.0f, r * 0.5f));
  }
}

}  // namespace pairpath::art
