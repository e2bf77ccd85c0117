// Axis-aligned boxes: mesh bounds, renderer bounds and culling.
#pragma once

#include <algorithm>

#include "engine/math/math.h"

namespace eng {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size

  static Bounds FromMinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void Encapsulate(Vector3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  bool Contains(Vector3 p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& b) const {
    Vector3 d = glm::abs(b.center - center);
    Vector3 e = b.extents + extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  /// The world box of this local box under an affine matrix.
  Bounds Transformed(const Matrix4x4& m) const {
    Vector3 c = Vector3(m * Vector4(center, 1.0f));
    Vector3 e{0, 0, 0};
    for (int i = 0; i < 3; ++i) e += glm::abs(Vector3(m[i])) * extents[i];
    return {c, e};
  }
};

}  // namespace eng
