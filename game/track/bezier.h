// A cubic Bezier curve in 3D, with the arc-length table the path generator cuts it by.
#pragma once

#include <array>
#include <vector>

#include "engine/math/math.h"

namespace game {

class Bezier {
 public:
  Bezier(eng::Vector3 p0, eng::Vector3 p1, eng::Vector3 p2, eng::Vector3 p3) : p{p0, p1, p2, p3} {}

  /// Start, first control point, second control point, end (track units).
  std::array<eng::Vector3, 4> p;

  // None of these clamp t.
  eng::Vector3 GetPt(float t) const;
  /// First derivative, not normalised.
  eng::Vector3 GetDerivative(float t) const;
  /// Derivative normalised; zero when its length is not above 0.00001.
  eng::Vector3 GetTangent(float t) const;
  /// Parameters at which successive pieces of length `interval` start, sampling every `step`
  /// of t. Rescaled so the last entry is n/(n+1); [0] when the curve is shorter than interval.
  std::vector<float> BuildDistanceLookup(float step, float interval) const;
};

}  // namespace game
