// Inline forms of the engine's vector helpers for the per-vertex loops of the builder, with
// the same results (a vector no longer than 0.00001 normalises to zero).
#pragma once

#include <cmath>

#include "engine/math/math.h"

namespace game::detail {

inline eng::Vector3 Normalize(eng::Vector3 v) {
  float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(m > 1e-5f)) return eng::Vector3(0.0f);
  // One vector division for the three components: each lane divides exactly as v / m does.
  typedef float Float4 __attribute__((vector_size(16)));
  const Float4 q = Float4{v.x, v.y, v.z, 0.0f} / Float4{m, m, m, m};
  return eng::Vector3(q[0], q[1], q[2]);
}

inline eng::Vector3 TransformPoint(const eng::Matrix4x4& m, eng::Vector3 p) {
  return eng::Vector3(m[0]) * p.x + eng::Vector3(m[1]) * p.y + eng::Vector3(m[2]) * p.z +
         eng::Vector3(m[3]);
}

}  // namespace game::detail
