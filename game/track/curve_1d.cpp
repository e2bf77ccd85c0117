#include "game/track/curve_1d.h"

#include <algorithm>

namespace game {

Bezier1D::Bezier1D(float p0, float p1, float p2, float p3) : _own{p0, p1, p2, p3}, p(_own) {}

Bezier1D::Bezier1D(const Bezier1D& o) : ICurve1D(o), _own(o._own), p(_own) {
  // A copy of a referencing curve refers to the same array; a copy of an owning one owns.
  if (o.p.data() != o._own.data()) p = o.p;
}

float Bezier1D::GetPt(float t) const {
  float u = 1.0f - t;
  return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

std::unique_ptr<ICurve1D> Curve1DUtils::GetCurve1D(const std::array<float, 4>& z,
                                                   Racetrack1DInterpolationType interpolation) {
  if (interpolation == Racetrack1DInterpolationType::Bezier) {
    // The literal 0.3333 (not 1/3) keeps banks identical to tracks already built.
    float c1 = std::clamp(z[1] + (z[2] - z[0]) * 0.5f * 0.3333f, std::min({z[0], z[1], z[2]}),
                          std::max({z[0], z[1], z[2]}));
    float c2 = std::clamp(z[2] - (z[3] - z[1]) * 0.5f * 0.3333f, std::min({z[1], z[2], z[3]}),
                          std::max({z[1], z[2], z[3]}));
    return std::make_unique<Bezier1D>(z[1], c1, c2, z[2]);
  }
  return std::make_unique<Linear1D>(z[1], z[2]);
}

}  // namespace game
