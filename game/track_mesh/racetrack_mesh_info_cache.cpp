// Mesh measurements cached per template and per mesh (racetrack_mesh_info_cache.h).
//
// clang-format off
// Index of this file:
// [SECTION] template info
// [SECTION] vertex info
// [SECTION] cache
// clang-format on
#include "game/track_mesh/racetrack_mesh_info_cache.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/track_mesh/detail/hierarchy.h"
#include "game/track_mesh/racetrack_continuous.h"
#include "game/track_mesh/racetrack_mesh_template.h"
#include "game/track_mesh/racetrack_uv_generator.h"

namespace game {

namespace {

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

/// Why one render mesh of the template cannot be warped, or empty.
std::string CheckLimits(const RacetrackMeshTemplate& t, const eng::MeshFilter& filter) {
  // The filter must have a mesh, since it is dereferenced here without a check; the constructor
  // ensures this by calling HasVertices first.
  const eng::Mesh& mesh = *filter.mesh();
  const size_t n = mesh.vertices().size();
  std::string what =
      "mesh " + Quoted(mesh.name) + " of object " + Quoted(filter.gameObject()->name);
  // Only a shortage counts: 24 vertices with 20 normals are refused, while surplus normals pass.
  if (mesh.normals().size() < n)
    return what + " has " + std::to_string(mesh.normals().size()) + " normals for " +
           std::to_string(n) + " vertices; every vertex of a road mesh needs a normal";
  auto generators = filter.GetComponents<RacetrackUVGenerator>();
  // Missing texture coordinates matter only where a generator is attached, so a mesh without one
  // passes with an empty first channel.
  if (generators.empty() || mesh.uv(0).size() >= n) return {};
  // The generators are asked about positions in template space, so the vertices are mapped first.
  // This costs a full pass over the mesh, made only for one that is already known to be short of
  // coordinates.
  eng::Matrix4x4 m = t.GetTemplateFromObjectMatrix(*filter.gameObject());
  std::vector<eng::Vector3> tv(n);
  for (size_t i = 0; i < n; ++i) tv[i] = eng::MultiplyPoint3x4(m, mesh.vertices()[i]);
  std::vector<int> claims;
  if (!RacetrackUVGenerator::AssignVertices(mesh, tv, generators, claims)) return {};
  return what + " has " + std::to_string(mesh.uv(0).size()) + " texture coordinates for " +
         std::to_string(n) +
         " vertices; its RacetrackUVGenerator needs one per vertex in the first channel";
}

// Filters without a mesh or with an empty one are passed over entirely, so they can neither become
// the measuring mesh nor raise a problem.
bool HasVertices(const eng::MeshFilter* f) {
  return f->mesh() && !f->mesh()->vertices().empty();
}

}  // namespace

// [SECTION] template info

bool TemplateInfo::CanBeLaid() const {
  // A default-made TemplateInfo has no Problem but zero Length, so the length test is what refuses
  // it. The comparison is also false for NaN, and isfinite rules out infinity.
  return Problem.empty() && Length > 0.0f && std::isfinite(Length);
}

void TemplateInfo::Measure(std::span<const eng::Vector3> vertices, const eng::Matrix4x4& m) {
  MinZ = MaxZ = Length = 0.0f;
  if (vertices.empty()) return;
  // Starting from opposite infinities lets the first vertex set both ends: z values of -1, 0 and 4
  // give MinZ -1, MaxZ 4 and Length 5. A NaN z fails both comparisons and leaves the ends alone;
  // if every z is NaN, Length becomes minus infinity, which CanBeLaid refuses.
  float lo = std::numeric_limits<float>::infinity(), hi = -lo;
  for (const eng::Vector3& v : vertices) {
    float z = eng::MultiplyPoint3x4(m, v).z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  MinZ = lo;
  MaxZ = hi;
  Length = hi - lo;
}

// Walks every continuous subtree once for two purposes: the first mesh with vertices is remembered
// for measuring, and meshes are checked until one fails. The first problem found is the one kept
// and logged.
TemplateInfo::TemplateInfo(const RacetrackMeshTemplate& t) {
  const std::string& name = t.gameObject()->name;
  const eng::MeshFilter* measuring = nullptr;
  for (RacetrackContinuous* subtree : t.FindSubtrees<RacetrackContinuous>()) {
    for (eng::MeshFilter* f : detail::CollectActive<eng::MeshFilter>(subtree->gameObject())) {
      if (!HasVertices(f)) continue;
      if (!measuring) measuring = f;
      if (Problem.empty()) {
        std::string broken = CheckLimits(t, *f);
        if (!broken.empty()) {
          Problem = "RacetrackMeshTemplate " + Quoted(name) + ": " + broken + ".";
          eng::Log::Error(Problem);
        }
      }
    }
  }
  if (!measuring) {
    eng::Log::Warning("RacetrackMeshTemplate '" + name +
                      "' has no continuous meshes. Cannot measure length.");
    if (Problem.empty())
      Problem = "RacetrackMeshTemplate " + Quoted(name) + " has no continuous meshes.";
    return;
  }
  // Runs even when a Problem was found above, so the extents are filled in although CanBeLaid
  // stays false.
  Measure(measuring->mesh()->vertices(), t.GetTemplateFromObjectMatrix(*measuring->gameObject()));
  // An earlier mesh problem takes precedence over the length message.
  if (Problem.empty() && !(Length > 0.0f && std::isfinite(Length)))
    Problem = "RacetrackMeshTemplate " + Quoted(name) +
              " has zero length: its first continuous mesh " + Quoted(measuring->mesh()->name) +
              " does not extend along Z.";
}

// [SECTION] vertex info

VertexInfo::VertexInfo(const eng::Mesh& mesh)
    : Vertices(mesh.vertices()), Normals(mesh.normals()), UV(mesh.uv(0)) {}

// [SECTION] cache

RacetrackMeshInfoCache& RacetrackMeshInfoCache::Instance() {
  static RacetrackMeshInfoCache instance;
  return instance;
}

std::shared_ptr<const TemplateInfo> RacetrackMeshInfoCache::GetTemplateInfo(
    const RacetrackMeshTemplate* t) {
  if (!t || !eng::Object::IsLive(t->GetInstanceId())) return nullptr;
  // The lookup inserts an empty entry that the next line fills. A template with a Problem is
  // cached like any other, so its error is logged once and not again for each copy, until Clear.
  auto& entry = templateInfo[t->GetInstanceId()];
  if (!entry) entry = std::make_shared<const TemplateInfo>(*t);
  return entry;
}

std::shared_ptr<const VertexInfo> RacetrackMeshInfoCache::GetMeshVertexInfo(
    const std::shared_ptr<const eng::Mesh>& mesh) {
  if (!mesh) return nullptr;
  // The key is a bare address and the weak pointer does not keep the mesh alive, so a new mesh may
  // turn up under the address of a freed one. The old weak pointer then locks to null, differs
  // from the mesh passed in, and the data is copied afresh.
  MeshEntry& entry = vertexInfo[mesh.get()];
  if (!entry.info || entry.mesh.lock() != mesh) {
    entry.mesh = mesh;
    entry.info = std::make_shared<const VertexInfo>(*mesh);
  }
  return entry.info;
}

// Callers still holding an entry keep it alive through their shared pointer; the next request
// builds a new one.
void RacetrackMeshInfoCache::Clear() {
  templateInfo.clear();
  vertexInfo.clear();
}

}  // namespace game
