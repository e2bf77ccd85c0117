#include "game/track/racetrack_util.h"

#include <cmath>
#include <cstdint>

namespace game {

float RacetrackUtil::LocalAngle(float angle) {
  float r = angle - std::floor(angle / 360.0f) * 360.0f;
  return r > 180.0f ? r - 360.0f : r;
}

float RacetrackUtil::SnapToNearest(float value, float snap) {
  return RoundToNearest(value, snap);
}

float RacetrackUtil::RoundToNearest(float value, float granularity) {
  float q = value / granularity;
  // Halves to even, decided on q widened to double (exact), so no rounding mode is involved.
  double d = static_cast<double>(q);
  if (std::fabs(d) < 4.0e18 && d != 0.0) {
    // The hashes of the mesh builder round every segment's shape: whole-number arithmetic
    // (a truncating conversion) instead of floor and fmod. Below 2^24 a float may have a
    // fraction; above it q is whole already and the conversion exact.
    auto lower = static_cast<std::int64_t>(d);
    if (static_cast<double>(lower) > d) --lower;
    const double frac = d - static_cast<double>(lower);
    if (frac > 0.5 || (frac == 0.5 && (lower & 1) != 0)) ++lower;
    return static_cast<float>(static_cast<double>(lower)) * granularity;
  }
  // Zero (keeping its sign), infinities, NaN and the very large.
  double lower = std::floor(d);
  double frac = d - lower;
  double r = lower;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(lower, 2.0) != 0.0)) r = lower + 1.0;
  if (!std::isfinite(d)) r = d;
  return static_cast<float>(r) * granularity;
}

float RacetrackUtil::RoundedFloat(float value) {
  return RoundToNearest(value, 0.0001220703125f);
}

bool RacetrackUtil::AreSame(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance;
}

bool RacetrackUtil::AreSame(eng::Vector3 a, eng::Vector3 b, float tolerance) {
  return AreSame(a.x, b.x, tolerance) && AreSame(a.y, b.y, tolerance) &&
         AreSame(a.z, b.z, tolerance);
}

eng::Matrix4x4 RacetrackUtil::GetAncestorFromDescendentMatrix(const eng::GameObject& ancestor,
                                                              const eng::GameObject& descendent) {
  return eng::Inverse(ancestor.transform()->localToWorldMatrix()) *
         descendent.transform()->localToWorldMatrix();
}

}  // namespace game
