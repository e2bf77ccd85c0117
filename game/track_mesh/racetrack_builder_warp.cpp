// [Warping] of RacetrackBuilder: bending a template mesh's copy onto a stretch of path.
//
// clang-format off
// Index of this file:
// [SECTION] path lookups
// [SECTION] tangents and texture rules
// [SECTION] warping
// clang-format on
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/log.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"
#include "game/track_mesh/detail/vector_math.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_internal_face_remover.h"
#include "game/track_mesh/racetrack_uv_generator.h"

namespace game {

// [SECTION] path lookups

namespace {

// What one path distance d maps to.
struct PathLookup {
  std::uint32_t key = 0;  // the bits of d
  float segZ = 0.0f;
  RacetrackWidening widening;
  eng::Matrix4x4 meshFromSeg{1.0f};
  eng::Matrix3x3 normalMatrix{1.0f};
};

// Path lookups of one warp call, found again by the bits of d (open addressing, reused
// across calls). When the table is crowded a lookup is simply computed again.
class LookupTable {
 public:
  // Every entry has its slot, so the entries never move while a call runs.
  LookupTable() { entries.reserve(kSize); }
  /// Starts a call that keeps the entries of the previous ones (made for the same path and
  /// matrices), unless the table is half full.
  void ContinueCall() {
    last = nullptr;
    if (entries.size() > kSize / 2) NextCall();
  }
  void NextCall() {
    entries.clear();
    last = nullptr;
    if (++generation == 0) {  // wrapped: forget every stamp
      for (Slot& s : slots) s.generation = 0;
      generation = 1;
    }
  }
  template <class Fill>
  const PathLookup& Find(std::uint32_t key, Fill&& fill) {
    if (last && key == last->key) return *last;
    // Later strips of a mesh mostly meet the distances in the order the first one did.
    if (last && last != &spare) {
      const size_t next = static_cast<size_t>(last - entries.data()) + 1;
      if (next < entries.size() && entries[next].key == key) return *(last = &entries[next]);
    }
    return *(last = &Lookup(key, fill));
  }

 private:
  template <class Fill>
  const PathLookup& Lookup(std::uint32_t key, Fill& fill) {
    std::uint32_t at = (key * 2654435761u) >> (32 - kBits);
    for (int probe = 0; probe < kProbes; ++probe, at = (at + 1) & (kSize - 1)) {
      Slot& s = slots[at];
      if (s.generation != generation) {
        s = {key, generation, static_cast<std::uint32_t>(entries.size())};
        PathLookup& e = entries.emplace_back();
        e.key = key;
        fill(e);
        return e;
      }
      if (s.key == key) return entries[s.index];
    }
    spare.key = key;
    fill(spare);
    return spare;
  }

  static constexpr int kBits = 13;
  static constexpr std::uint32_t kSize = 1u << kBits;
  static constexpr int kProbes = 8;
  struct Slot {
    std::uint32_t key = 0;
    std::uint32_t generation = 0;
    std::uint32_t index = 0;
  };
  std::vector<Slot> slots = std::vector<Slot>(kSize);
  std::vector<PathLookup> entries;
  PathLookup spare;
  std::uint32_t generation = 0;
  const PathLookup* last = nullptr;  // the previous vertex's lookup
};

// A lookup depends only on d, the path, the mesh's place on the track and the template's
// directions, so a mesh warped where one was just warped finds its lookups made: the collision
// mesh of an object after its render mesh. Tables are tagged with the path (its identity) and
// the two matrices (their bits); the least recently used table is cleared for a new tag.
class LookupTables {
 public:
  LookupTable& For(const std::shared_ptr<const RacetrackPath>& path,
                   const eng::Matrix4x4& meshFromTrack, const eng::Matrix4x4& templateFromMesh) {
    ++clock;
    Tagged* oldest = &tables[0];
    for (Tagged& t : tables) {
      if (t.path.lock() == path && Same(t.meshFromTrack, meshFromTrack) &&
          Same(t.templateFromMesh, templateFromMesh)) {
        t.used = clock;
        t.table.ContinueCall();
        return t.table;
      }
      if (t.used < oldest->used) oldest = &t;
    }
    oldest->path = path;
    oldest->meshFromTrack = meshFromTrack;
    oldest->templateFromMesh = templateFromMesh;
    oldest->used = clock;
    oldest->table.NextCall();
    return oldest->table;
  }
  /// Every table cleared, as if no warp had run.
  void Forget() {
    for (Tagged& t : tables) {
      t.path.reset();
      t.used = 0;
    }
  }

 private:
  static bool Same(const eng::Matrix4x4& a, const eng::Matrix4x4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  struct Tagged {
    LookupTable table;
    std::weak_ptr<const RacetrackPath> path;
    eng::Matrix4x4 meshFromTrack{1.0f}, templateFromMesh{1.0f};
    std::uint64_t used = 0;
  };
  std::array<Tagged, 4> tables;
  std::uint64_t clock = 0;
};

LookupTables& Lookups() {
  static thread_local LookupTables tables;
  return tables;
}

// [SECTION] tangents and texture rules

struct TangentSum {
  eng::Vector3 t{0.0f}, b{0.0f};
};

// Work arrays of the warp, kept from call to call.
struct WarpScratch {
  std::vector<eng::Vector3> templatePositions;
  std::vector<int> claims;
  std::vector<TangentSum> sums;
};

WarpScratch& Scratch() {
  static thread_local WarpScratch scratch;
  return scratch;
}

// Tangents from the first texture channel and the normals, as the engine's mesh computes them
// (its own recalculation costs about as much again as the rest of the warp).
std::vector<eng::Vector4> Tangents(const eng::Mesh& mesh, const std::vector<eng::Vector3>& pos,
                                   const std::vector<eng::Vector3>& nor,
                                   const std::vector<eng::Vector2>& uv) {
  const size_t n = pos.size();
  std::vector<TangentSum>& sums = Scratch().sums;
  sums.assign(n, TangentSum{});
  for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
    const std::vector<int>& tris = mesh.GetTriangles(sub);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const int i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
      const eng::Vector3 e1 = pos[i1] - pos[i0], e2 = pos[i2] - pos[i0];
      const eng::Vector2 d1 = uv[i1] - uv[i0], d2 = uv[i2] - uv[i0];
      const float det = d1.x * d2.y - d2.x * d1.y;
      if (std::abs(det) < 1e-12f) continue;
      const float r = 1.0f / det;
      const eng::Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
      const eng::Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
      for (int k : {i0, i1, i2}) {
        sums[k].t += sdir;
        sums[k].b += tdir;
      }
    }
  }
  std::vector<eng::Vector4> out(n);
  for (size_t i = 0; i < n; ++i) {
    const eng::Vector3 nv = nor[i], t = sums[i].t;
    eng::Vector3 tt = detail::Normalize(t - nv * glm::dot(nv, t));
    if (glm::dot(tt, tt) < 0.5f)
      tt = detail::Normalize(
          glm::cross(nv, std::abs(nv.y) < 0.9f ? eng::vec3::up : eng::vec3::right));
    const float w = glm::dot(glm::cross(nv, tt), sums[i].b) < 0.0f ? -1.0f : 1.0f;
    out[i] = eng::Vector4(tt, w);
  }
  return out;
}

// One generator's coordinate rule, its angle's sine and cosine worked out once.
struct UVRule {
  bool rotated = false;
  float sin = 0.0f, cos = 1.0f;
  eng::Vector2 scale{1.0f}, offset{0.0f};
};

}  // namespace

// [SECTION] warping

namespace {

// What the per-vertex pass reads besides the vertices.
struct WarpInput {
  const TemplateInfo& templateInfo;
  const RacetrackPathSection& path;
  float zScale;
  const eng::Matrix4x4& templateFromMesh;
  eng::Matrix4x4 meshFromTrack;
  const RacetrackBuilder::Ranges& ranges;
  // Normals: source and output, both null when normals are not warped.
  const eng::Vector3* srcNormals = nullptr;
  eng::Vector3* normals = nullptr;
  // Generated coordinates: each vertex's claiming rule or -1, the source ones and the output.
  const int* claims = nullptr;
  const UVRule* rules = nullptr;
  const eng::Vector2* srcUV = nullptr;
  eng::Vector2* uvs = nullptr;
};

// Bends the n vertices of `src` into `positions` and returns their bounds. Vertices with the
// same template Z share one path lookup. Meshes list their vertices side by side or ring by ring,
// so the lookups are kept in a small table keyed by d, and consecutive lookups mostly fall in the
// same segment.
template <bool kNormals, bool kGenerate>
eng::Bounds WarpVertices(const WarpInput& in, LookupTable& table, const eng::Vector3* src,
                         size_t n, eng::Vector3* positions) {
  const eng::Matrix3x3 templateFromMeshDir(in.templateFromMesh);
  const RacetrackPath& road = *in.path.Path;
  const float segmentLength = road.Params().SegmentLength;
  const float startZ = in.path.StartZ, minZ = in.templateInfo.MinZ, zScale = in.zScale;
  RacetrackSegmentPtr segment;
  int segmentIndex = 0;
  std::uint32_t prevKey = 0;
  eng::Vector3 prevNormal(0.0f);
  eng::Vector3 mn(0.0f), mx(0.0f);
  for (size_t i = 0; i < n; ++i) {
    const eng::Vector3 v = detail::TransformPoint(in.templateFromMesh, src[i]);
    const float d = startZ + (v.z - minZ) * zScale;
    const std::uint32_t key = std::bit_cast<std::uint32_t>(d);
    const PathLookup& at = table.Find(key, [&](PathLookup& e) {
      // RacetrackPath::GetSegmentAndOffset, keeping the segment while d stays in it.
      const int k = road.SegmentIndexAtZ(d);
      e.segZ = d - segmentLength * static_cast<float>(k);
      if (!segment || k != segmentIndex) {
        segment = road.GetSegment(k);
        segmentIndex = k;
      }
      e.widening = segment->GetWidening(e.segZ);
      e.meshFromSeg = in.meshFromTrack * segment->GetSegmentToTrack(e.segZ);
      e.normalMatrix = eng::Matrix3x3(e.meshFromSeg) * templateFromMeshDir;
    });
    const float x = in.ranges.Apply(v.x, at.widening);
    if constexpr (kGenerate) {
      if (in.claims[i] >= 0) {
        const UVRule& g = in.rules[in.claims[i]];
        float u = x, w = d;
        if (g.rotated) {
          u = d * g.sin + x * g.cos;
          w = d * g.cos - x * g.sin;
        }
        in.uvs[i] = eng::Vector2(u / g.scale.x + g.offset.x, w / g.scale.y + g.offset.y);
      } else {
        in.uvs[i] = in.srcUV[i];
      }
    }
    const eng::Vector3 p = detail::TransformPoint(at.meshFromSeg, eng::Vector3(x, v.y, at.segZ));
    positions[i] = p;
    // The mesh's own bounds pass, fused: the same minima and maxima in the same order.
    if (i == 0) mn = mx = p;
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
    if constexpr (kNormals) {
      const eng::Vector3 nv = in.srcNormals[i];
      // A ring's vertices often repeat the previous one's distance and normal.
      if (i > 0 && key == prevKey &&
          std::bit_cast<std::array<std::uint32_t, 3>>(nv) ==
              std::bit_cast<std::array<std::uint32_t, 3>>(prevNormal))
        in.normals[i] = in.normals[i - 1];
      else
        in.normals[i] = detail::Normalize(at.normalMatrix * nv);
      prevNormal = nv;
    }
    prevKey = key;
  }
  return n ? eng::Bounds::FromMinMax(mn, mx) : eng::Bounds{};
}

eng::Bounds WarpVertices(const WarpInput& in, const eng::Vector3* src, size_t n,
                         eng::Vector3* positions) {
  LookupTable& table = Lookups().For(in.path.Path, in.meshFromTrack, in.templateFromMesh);
  if (in.normals)
    return in.uvs ? WarpVertices<true, true>(in, table, src, n, positions)
                  : WarpVertices<true, false>(in, table, src, n, positions);
  return in.uvs ? WarpVertices<false, true>(in, table, src, n, positions)
                : WarpVertices<false, false>(in, table, src, n, positions);
}

bool CheckPath(const RacetrackPathSection& path, const std::string& what) {
  if (path.Path) return true;
  eng::Log::Error("WarpMeshToCurves: mesh '" + what + "' was given no path; it was left as it is");
  return false;
}

}  // namespace

void RacetrackBuilder::ForgetPathLookups() {
  Lookups().Forget();
}

std::shared_ptr<eng::Mesh> RacetrackBuilder::CloneMesh(const eng::Mesh& src) {
  // The engine's copy takes every array, the submeshes and the bounds, and shares nothing.
  auto copy = std::make_shared<eng::Mesh>(src);
  copy->name = src.name + " clone";
  return copy;
}

std::vector<eng::Vector3> RacetrackBuilder::WarpCollisionVertices(
    std::span<const eng::Vector3> vertices, const TemplateInfo& templateInfo,
    const RacetrackPathSection& path, float zScale, const eng::Matrix4x4& templateFromMesh,
    const eng::Matrix4x4& meshFromWorld, const eng::Matrix4x4& worldFromTrack,
    const Ranges& horizontalExtRanges, const std::string& name) {
  if (!CheckPath(path, name)) return {vertices.begin(), vertices.end()};
  std::vector<eng::Vector3> positions(vertices.size());
  const WarpInput in{templateInfo, path,   zScale, templateFromMesh, meshFromWorld * worldFromTrack,
                     horizontalExtRanges};
  WarpVertices(in, vertices.data(), vertices.size(), positions.data());
  return positions;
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
  if (!CheckPath(path, mesh.name)) return;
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

  // 2. Which generator, if any, gives each vertex its coordinates, judged on template-space
  // positions.
  WarpScratch& scratch = Scratch();
  std::vector<int>& claims = scratch.claims;
  bool generate = false;
  if (!uvGenerators.empty() && vertexInfo.UV.size() == n && !isCollisionMesh) {
    std::vector<eng::Vector3>& t = scratch.templatePositions;
    t.resize(n);
    for (size_t i = 0; i < n; ++i) t[i] = detail::TransformPoint(templateFromMesh, src[i]);
    generate = RacetrackUVGenerator::AssignVertices(mesh, t, uvGenerators, claims);
  }
  std::vector<UVRule> rules;
  if (generate) {
    rules.resize(uvGenerators.size());
    for (size_t j = 0; j < uvGenerators.size(); ++j) {
      const RacetrackUVGenerator* g = uvGenerators[j];
      if (!g) continue;  // claims nothing
      UVRule& r = rules[j];
      r.scale = g->Scale;
      r.offset = g->Offset;
      if ((r.rotated = g->Rotation != 0.0f)) {
        const float theta = g->Rotation * 0.017453292f;
        r.sin = std::sin(theta);
        r.cos = std::cos(theta);
      }
    }
  }

  // 3. Output arrays, allocated once.
  const bool warpNormals = !isCollisionMesh && vertexInfo.Normals.size() == n;
  std::vector<eng::Vector3> positions(n);
  std::vector<eng::Vector3> normals(warpNormals ? n : 0);
  std::vector<eng::Vector2> uvs(generate ? n : 0);

  // 4. The vertices.
  WarpInput in{templateInfo,     path, zScale, templateFromMesh, meshFromWorld * worldFromTrack,
               horizontalExtRanges};
  if (warpNormals) {
    in.srcNormals = vertexInfo.Normals.data();
    in.normals = normals.data();
  }
  if (generate) {
    in.claims = claims.data();
    in.rules = rules.data();
    in.srcUV = vertexInfo.UV.data();
    in.uvs = uvs.data();
  }
  const eng::Bounds bounds = WarpVertices(in, src.data(), n, positions.data());

  // 5. One assignment per array.
  if (!isCollisionMesh && warpNormals) {
    const std::vector<eng::Vector2>& uv = generate ? uvs : mesh.uv(0);
    if (uv.size() == n) mesh.SetTangents(Tangents(mesh, positions, normals, uv));
  }
  mesh.SetVertices(std::move(positions));
  if (warpNormals) mesh.SetNormals(std::move(normals));
  if (generate) mesh.SetUVs(0, std::move(uvs));
  if (!isCollisionMesh && !warpNormals) {
    // A mesh without a normal per vertex was rejected when measured; one warped anyway gets
    // normals and tangents of its own rather than stale ones.
    mesh.RecalculateNormals();
    mesh.RecalculateTangents();
  }
  mesh.SetBounds(bounds);
}

}  // namespace game
