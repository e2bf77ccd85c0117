// Inline forms of the engine's vector helpers for the per-vertex loops of the builder, with
// the same results (a vector no longer than 0.00001 normalises to zero).
#pragma once

#include <cmath>

#include "engine/math/math.h"

namespace game::detail {

inline eng::Vector3 Normalize(eng::Vector3 v) {
  float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return m > 1e-5f ? v / m : eng::Vector3(0.0f);
}

inline eng::Vector3 TransformPoint(const eng::Matrix4x4& m, eng::Vector3 p) {
  return eng::Vector3(m[0]) * p.x + eng::Vector3(m[1]) * p.y + eng::Vector3(m[2]) * p.z +
         eng::Vector3(m[3]);
}

}  // namespace game::detail
