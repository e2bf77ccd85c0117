#include "game/track/bezier.h"

#include <cmath>

namespace game {

using eng::Vector3;

namespace {
// Inline in the 10 000-sample loop below; same operations in the same order as GetPt and
// eng::Magnitude, so the results are bit for bit the same.
inline Vector3 PointAt(const std::array<Vector3, 4>& p, float t) {
  float u = 1.0f - t;
  return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}
inline float LengthOf(Vector3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
}  // namespace

Vector3 Bezier::GetPt(float t) const {
  return PointAt(p, t);
}

Vector3 Bezier::GetDerivative(float t) const {
  float u = 1.0f - t;
  return -3.0f * u * u * p[0] + (3.0f * u * u - 6.0f * t * u) * p[1] +
         (6.0f * t * u - 3.0f * t * t) * p[2] + 3.0f * t * t * p[3];
}

Vector3 Bezier::GetTangent(float t) const {
  return eng::Normalized(GetDerivative(t));
}

std::vector<float> Bezier::BuildDistanceLookup(float step, float interval) const {
  std::vector<float> ts{0.0f};
  if (step < 1.0f && step > 0.0f) {
    Vector3 prev = p[0];
    float sum = 0.0f;
    float threshold = interval;
    for (float t = step; t < 1.0f;) {
      Vector3 pt = PointAt(p, t);
      sum += LengthOf(pt - prev);
      // One entry per sample at most, even when a step passes several thresholds.
      if (sum >= threshold) {
        ts.push_back(t);
        threshold += interval;
      }
      prev = pt;
      float next = t + step;
      if (next == t) break;  // a step too small to move t would never end
      t = next;
    }
  }
  float last = ts.back();
  if (last == 0.0f) return ts;
  float n = static_cast<float>(ts.size());
  for (float& e : ts) e = e * (n / (n + 1.0f)) / last;
  return ts;
}

}  // namespace game
