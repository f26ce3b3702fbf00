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
    if (glow > 0)
      cv.Glow(Circle(at, r * 0.6f), tone.WithAlpha(tone.a * 0.45f), r * glow);
    cv.Draw(Circle(at, r), tone, std::max(1.0f, r * 0.5f));
  }
}

Sdf ConvexPolygon(std::vector<Vec2> corners) {
  // Orient the edges so that each normal points out of the polygon.
  float area = 0;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
    area += corners[j].x * corners[i].y - corners[i].x * corners[j].y;
  if (area < 0)
    std::reverse(corners.begin(), corners.end());
  struct Edge {
    Vec2 at, normal;
  };
  std::vector<Edge> edges;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vec2 e = corners[i] - corners[j];
    const float len = std::max(e.Length(), 1e-6f);
    edges.push_back({corners[j], {e.y / len, -e.x / len}});
  }
  return [edges](Vec2 p) {
    float d = -1e9f;
    for (const Edge& e : edges)
      d = std::max(d, (p.x - e.at.x) * e.normal.x + (p.y - e.at.y) * e.normal.y);
    return d;
  };
}

}  // namespace pairpath::art
