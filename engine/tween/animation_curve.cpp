/*
 * Evaluates a curve by finding the two keys around a time and blending their values and tangents.
 * The constructor and AddKey keep the keys sorted by time, which the binary searches rely on.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Keys at the same time get slope 0 instead of a division by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
  // A key whose time is already taken goes after the existing ones, matching the stable sort.
  auto it = std::upper_bound(_keys.begin(), _keys.end(), k.time,
                             [](float t, const Keyframe& x) { return t < x.time; });
  _keys.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
  if (_keys.empty()) return 0;
  if (t <= _keys.front().time) return _keys.front().value;
  if (t >= _keys.back().time) return _keys.back().value;
  // With t strictly between the first and last times, hi and the key before it both exist.
  auto hi = std::upper_bound(_keys.begin(), _keys.end(), t,
                             [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are value per unit of time, so dt scales them to the segment.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
