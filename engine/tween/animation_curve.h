// AnimationCurve: keys with tangents, evaluated with cubic Hermite segments. Popups use one
// as their ease (normalized time 0..1 to progress).
#pragma once

#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  /// Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  /// Flat tangents at both ends: slow in, slow out.
  static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

  /// Before the first key the first value, after the last the last; 0 for an empty curve.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return _keys; }
  void AddKey(Keyframe k);
  bool empty() const { return _keys.empty(); }

 private:
  std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace eng
