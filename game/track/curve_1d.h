// Scalar curves over t in [0, 1]: how the bank angle runs along one track curve.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "game/track/racetrack_enums.h"

namespace game {

class ICurve1D {
 public:
  virtual ~ICurve1D() = default;
  virtual float GetPt(float t) const = 0;
};

class Bezier1D final : public ICurve1D {
  std::array<float, 4>
      _own{};  // storage of an owning curve; declared before p, which may point at it

 public:
  /// Owns its four values.
  Bezier1D(float p0, float p1, float p2, float p3);
  /// Refers to `values` (not copied): later changes to it show; it must outlive the curve.
  explicit Bezier1D(std::array<float, 4>& values) : p(values) {}
  Bezier1D(const Bezier1D& o);
  Bezier1D& operator=(const Bezier1D&) = delete;

  float GetPt(float t) const override;

  /// p0 (t = 0), two control values, p3 (t = 1).
  std::span<float, 4> p;
};

class Linear1D final : public ICurve1D {
 public:
  Linear1D(float p0, float p1) : p0(p0), p1(p1) {}
  float GetPt(float t) const override { return (1.0f - t) * p0 + t * p1; }
  float p0, p1;
};

class Curve1DUtils {
 public:
  /// A curve from z[1] (t = 0) to z[2] (t = 1); z[0] and z[3] are the values before and after,
  /// which shape the Bezier kind without letting it overshoot its neighbours.
  static std::unique_ptr<ICurve1D> GetCurve1D(const std::array<float, 4>& z,
                                              Racetrack1DInterpolationType interpolation);
};

}  // namespace game
