// [Warping] of RacetrackBuilder: bending a template mesh's copy onto a stretch of path.
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_internal_face_remover.h"
#include "game/track_mesh/racetrack_uv_generator.h"

namespace game {

std::shared_ptr<eng::Mesh> RacetrackBuilder::CloneMesh(const eng::Mesh& src) {
  // The engine's copy takes every array, the submeshes and the bounds, and shares nothing.
  auto copy = std::make_shared<eng::Mesh>(src);
  copy->name = src.name + " clone";
  return copy;
}

void RacetrackBuilder::WarpMeshToCurves(
    eng::Mesh& mesh, const TemplateInfo& templateInfo, const VertexInfo& vertexInfo,
    const RacetrackPathSection& path, float zScale, const eng::Matrix4x4& templateFromMesh,
    const eng::Matrix4x4& meshFromWorld, const eng::Matrix4x4& worldFromTrack,
    const Ranges& horizontalExtRanges, bool isCollisionMesh,
    std::span<RacetrackUVGenerator* const> uvGenerators, bool removeStartInternalFaces,
    bool removeEndInternalFaces, float internalFaceZThreshold) {
  const std::vector<eng::Vector3>& src = vertexInfo.Vertices;
  const size_t n = src.size();
  if (!path.Path) {
    eng::Log::Error("WarpMeshToCurves: mesh '" + mesh.name +
                    "' was given no path; it was left as it is");
    return;
  }
  if (static_cast<size_t>(mesh.vertexCount()) != n) {
    // The cached data no longer fits the mesh: its triangles could point past the new arrays.
    eng::Log::Error(
        "WarpMeshToCurves: mesh '" + mesh.name + "' has " + std::to_string(mesh.vertexCount()) +
        " vertices but its template data " + std::to_string(n) +
        "; the template mesh changed after it was cached (clear RacetrackMeshInfoCache). "
        "The copy was left empty");
    mesh.Clear();
    return;
  }

  // 1. Internal faces, before anything looks at the triangles.
  if (removeStartInternalFaces || removeEndInternalFaces) {
    RacetrackMeshInternalFaceRemover remover(
        src, templateFromMesh, removeStartInternalFaces, removeEndInternalFaces,
        templateInfo.MinZ + internalFaceZThreshold, templateInfo.MaxZ - internalFaceZThreshold);
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub)
      mesh.SetTriangles(remover.Apply(mesh.GetTriangles(sub)), sub, false);
  }

  // 2. Template-space positions.
  std::vector<eng::Vector3> t(n);
  for (size_t i = 0; i < n; ++i) t[i] = eng::MultiplyPoint3x4(templateFromMesh, src[i]);

  // 3. Which generator, if any, gives each vertex its coordinates.
  std::vector<int> claims;
  bool generate = false;
  if (!uvGenerators.empty() && vertexInfo.UV.size() == n && !isCollisionMesh)
    generate = RacetrackUVGenerator::AssignVertices(mesh, t, uvGenerators, claims);

  // 4. Output arrays, allocated once.
  const bool warpNormals = !isCollisionMesh && vertexInfo.Normals.size() == n;
  std::vector<eng::Vector3> positions(n);
  std::vector<eng::Vector3> normals(warpNormals ? n : 0);
  std::vector<eng::Vector2> uvs(generate ? n : 0);

  // 5. Vertices sharing a template Z share the path lookup; meshes come in rings of equal Z,
  // so the last lookup is kept.
  const eng::Matrix4x4 meshFromTrack = meshFromWorld * worldFromTrack;
  const eng::Matrix3x3 templateFromMeshDir(templateFromMesh);
  float lastD = std::numeric_limits<float>::quiet_NaN();
  bool haveLookup = false;
  float segZ = 0.0f;
  RacetrackWidening widening;
  eng::Matrix4x4 meshFromSeg(1.0f);
  eng::Matrix3x3 normalMatrix(1.0f);
  for (size_t i = 0; i < n; ++i) {
    const eng::Vector3 v = t[i];
    const float d = path.StartZ + (v.z - templateInfo.MinZ) * zScale;
    if (!haveLookup || d != lastD) {
      RacetrackSegmentPtr segment = path.Path->GetSegmentAndOffset(d, segZ);
      widening = segment->GetWidening(segZ);
      meshFromSeg = meshFromTrack * segment->GetSegmentToTrack(segZ);
      normalMatrix = eng::Matrix3x3(meshFromSeg) * templateFromMeshDir;
      lastD = d;
      haveLookup = true;
    }
    const float x = horizontalExtRanges.Apply(v.x, widening);
    if (generate) {
      if (claims[i] >= 0) {
        const RacetrackUVGenerator& g = *uvGenerators[claims[i]];
        float u = x, w = d;
        if (g.Rotation != 0.0f) {
          float theta = g.Rotation * 0.017453292f;
          u = d * std::sin(theta) + x * std::cos(theta);
          w = d * std::cos(theta) - x * std::sin(theta);
        }
        uvs[i] = eng::Vector2(u / g.Scale.x + g.Offset.x, w / g.Scale.y + g.Offset.y);
      } else {
        uvs[i] = vertexInfo.UV[i];
      }
    }
    positions[i] = eng::Vector3(meshFromSeg * eng::Vector4(x, v.y, segZ, 1.0f));
    if (warpNormals) normals[i] = eng::Normalized(normalMatrix * vertexInfo.Normals[i]);
  }

  // 6. One assignment per array.
  mesh.SetVertices(std::move(positions));
  if (warpNormals) mesh.SetNormals(std::move(normals));
  if (generate) mesh.SetUVs(0, std::move(uvs));
  if (!isCollisionMesh) {
    // A mesh without a normal per vertex was rejected when measured; one warped anyway gets
    // normals of its own rather than stale ones.
    if (!warpNormals) mesh.RecalculateNormals();
    mesh.RecalculateTangents();
  }
  mesh.RecalculateBounds();
}

}  // namespace game
