/*
 * Converts between world points and metres along a polyline. SetPoints stores the running length
 * at each point, and both queries rely on that table having one entry per point. Lengths are
 * measured in the object's own space, while the queries take and return world positions.
 */
#include "game/level/level_path.h"

#include <algorithm>
#include <limits>

#include "engine/core/transform.h"

namespace game {

void LevelPath::SetPoints(std::vector<eng::Vector3> points) {
  _points = std::move(points);
  _distances.assign(_points.size(), 0.0f);
  for (size_t i = 1; i < _points.size(); ++i)
    _distances[i] = _distances[i - 1] + eng::Distance(_points[i - 1], _points[i]);
}

float LevelPath::DistanceAt(eng::Vector3 world) const {
  if (_points.empty()) return 0;
  const eng::Vector3 p = transform()->InverseTransformPoint(world);
  float best = std::numeric_limits<float>::max(), at = 0;
  for (size_t i = 0; i + 1 < _points.size(); ++i) {
    const eng::Vector3 a = _points[i], ab = _points[i + 1] - a;
    const float len2 = eng::Dot(ab, ab);
    // Clamped to the segment, so the result stays between 0 and Length(); a zero-length segment
    // counts as its start point.
    const float t = len2 > 0 ? eng::Clamp(eng::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d2 = eng::SqrMagnitude(p - (a + ab * t));
    if (d2 < best) {
      best = d2;
      at = _distances[i] + t * (_distances[i + 1] - _distances[i]);
    }
  }
  return at;
}

eng::Vector3 LevelPath::PointAt(float s) const {
  if (_points.empty()) return transform()->position();
  if (_points.size() == 1) return transform()->TransformPoint(_points[0]);
  // The segment holding s; the end segments stretch on beyond the line.
  size_t i = static_cast<size_t>(std::upper_bound(_distances.begin(), _distances.end(), s) -
                                 _distances.begin());
  // With distances 0, 10, 30: s = 15 picks segment 1 with t = 0.25, s = 35 the same segment with t
  // = 1.25, and s = -5 segment 0 with t = -0.5.
  i = std::clamp<size_t>(i, 1, _points.size() - 1) - 1;
  const float s0 = _distances[i], s1 = _distances[i + 1];
  const float t = s1 > s0 ? (s - s0) / (s1 - s0) : 0.0f;
  return transform()->TransformPoint(eng::LerpUnclamped(_points[i], _points[i + 1], t));
}

}  // namespace game
