#include "game/track_mesh/racetrack_mesh_internal_face_remover.h"

namespace game {

RacetrackMeshInternalFaceRemover::RacetrackMeshInternalFaceRemover(
    const std::vector<eng::Vector3>& vertices, const eng::Matrix4x4& transform,
    bool removeStartFaces, bool removeEndFaces, float startZCutoff, float endZCutoff)
    : planes(vertices.size(), 0) {
  if (!removeStartFaces && !removeEndFaces) return;
  for (size_t i = 0; i < vertices.size(); ++i) {
    // The z of MultiplyPoint3x4(transform, v), summed in the same order.
    const eng::Vector3 v = vertices[i];
    const float z = (transform[0].z * v.x + transform[1].z * v.y) +
                    (transform[2].z * v.z + transform[3].z * 1.0f);
    if (removeStartFaces && z <= startZCutoff) planes[i] |= kOnStart;
    if (removeEndFaces && z >= endZCutoff) planes[i] |= kOnEnd;
  }
}

bool RacetrackMeshInternalFaceRemover::Drop(int i0, int i1, int i2) const {
  const int n = static_cast<int>(planes.size());
  if (i0 < 0 || i0 >= n || i1 < 0 || i1 >= n || i2 < 0 || i2 >= n) return false;
  return (planes[i0] & planes[i1] & planes[i2]) != 0;
}

std::vector<int> RacetrackMeshInternalFaceRemover::Apply(std::vector<int> triangles) {
  // Compacted in place: the write position never passes the triangle being read.
  size_t count = 0;
  size_t i = 0;
  for (; i + 2 < triangles.size(); i += 3) {
    int i0 = triangles[i], i1 = triangles[i + 1], i2 = triangles[i + 2];
    if (Drop(i0, i1, i2)) continue;
    triangles[count] = i0;
    triangles[count + 1] = i1;
    triangles[count + 2] = i2;
    count += 3;
  }
  // A broken list's trailing indices are left as they were.
  for (; i < triangles.size(); ++i) triangles[count++] = triangles[i];
  triangles.resize(count);
  return triangles;
}

}  // namespace game
