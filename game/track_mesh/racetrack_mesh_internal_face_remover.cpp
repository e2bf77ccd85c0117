#include "game/track_mesh/racetrack_mesh_internal_face_remover.h"

namespace game {

RacetrackMeshInternalFaceRemover::RacetrackMeshInternalFaceRemover(
    const std::vector<eng::Vector3>& vertices, const eng::Matrix4x4& transform,
    bool removeStartFaces, bool removeEndFaces, float startZCutoff, float endZCutoff)
    : vertices(vertices),
      transform(transform),
      removeStartFaces(removeStartFaces),
      removeEndFaces(removeEndFaces),
      startZCutoff(startZCutoff),
      endZCutoff(endZCutoff) {}

bool RacetrackMeshInternalFaceRemover::Drop(int i0, int i1, int i2) {
  const int n = static_cast<int>(vertices.size());
  const int corners[3] = {i0, i1, i2};
  for (int k = 0; k < 3; ++k) {
    if (corners[k] < 0 || corners[k] >= n) return false;
    triVerts[k] = eng::MultiplyPoint3x4(transform, vertices[corners[k]]);
  }
  bool drop = false;
  if (removeStartFaces)
    drop = triVerts[0].z <= startZCutoff && triVerts[1].z <= startZCutoff &&
           triVerts[2].z <= startZCutoff;
  if (removeEndFaces && !drop)
    drop =
        triVerts[0].z >= endZCutoff && triVerts[1].z >= endZCutoff && triVerts[2].z >= endZCutoff;
  return drop;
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
