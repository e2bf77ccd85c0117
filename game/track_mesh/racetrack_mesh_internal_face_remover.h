// Drops the faces that copies laid end to end hide from each other: the caps lying on the
// template's start plane, its end plane, or both. Vertices are never removed or renumbered.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace game {

class RacetrackMeshInternalFaceRemover {
 public:
  /// `vertices` are the template mesh's own, in mesh space; `transform` maps them to template
  /// space. A corner is on the start plane at z <= startZCutoff and on
  /// the end plane at z >= endZCutoff.
  RacetrackMeshInternalFaceRemover(const std::vector<eng::Vector3>& vertices,
                                   const eng::Matrix4x4& transform, bool removeStartFaces,
                                   bool removeEndFaces, float startZCutoff, float endZCutoff);

  /// The triangle list without the faces whose three corners all lie on a removed plane, in
  /// their order. Hands the same list back (no copy) when nothing goes. A triangle that refers
  /// to a vertex outside `vertices` is kept as it is.
  std::vector<int> Apply(std::vector<int> triangles);

 private:
  bool Drop(int i0, int i1, int i2) const;

  static constexpr std::uint8_t kOnStart = 1, kOnEnd = 2;
  // Per vertex, the removed planes it lies on: each vertex is transformed once, not once for
  // every triangle it is a corner of.
  std::vector<std::uint8_t> planes;
};

}  // namespace game
