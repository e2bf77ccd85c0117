/*
 * Merges static mesh renderers into combined world-space meshes so that many can be drawn
 * together. Update moves transparent renderers, and ones that moved after batching, into the
 * dynamics list, then hashes what is left and calls Rebuild only when that hash differs from the
 * last one. Rebuild sorts submeshes into batches by material, ground cell, layer and shadow flags,
 * and records each transform version, which later Update calls compare to notice movement.
 */
#include "engine/render/detail/static_batches.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/detail/gl.h"
#include "engine/render/mesh_filter.h"

namespace eng::render::detail {

namespace {
constexpr float kCellSize = 128.0f;  // metres; one batch per material per cell
constexpr size_t kMaxBatchVertices = 400000;

// The shifted copies of h make the result depend on order, and the added constant lets a zero
// value, such as a null material pointer, still change the hash.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// One transparent material is enough to keep the whole renderer out of the batches; empty slots
// are skipped.
bool AnyTransparent(const MeshRenderer* r) {
  for (auto& m : r->sharedMaterials)
    if (m && m->isTransparent()) return true;
  return false;
}
}  // namespace

void StaticBatches::Update(std::vector<MeshRenderer*>& statics,
                           std::vector<MeshRenderer*>& dynamics) {
  std::vector<MeshRenderer*> keep;
  keep.reserve(statics.size());
  std::uint64_t h = 1469598103934665603ull;
  for (MeshRenderer* r : statics) {
    ObjectId id = r->GetInstanceId();
    if (_demoted.count(id) || AnyTransparent(r)) {
      dynamics.push_back(r);
      continue;
    }
    auto it = _batchedVersions.find(id);
    unsigned v = r->transform()->version();
    // The renderer is left out of h as well, so the hash changes in this same call and Rebuild
    // drops its old geometry; otherwise it would be drawn twice.
    if (it != _batchedVersions.end() && it->second != v) {
      // It moved after it was batched: draw it on its own from now on.
      _demoted.insert(id);
      dynamics.push_back(r);
      continue;
    }
    const Mesh* m = r->filter()->sharedMesh.get();
    h = Mix(h, id);
    h = Mix(h, reinterpret_cast<std::uintptr_t>(m));
    // The pointer alone would miss a mesh edited in place; its version catches that.
    h = Mix(h, m->version());
    h = Mix(h, static_cast<std::uint64_t>(r->gameObject()->layer()) * 2 + (r->castShadows ? 1 : 0));
    for (auto& mat : r->sharedMaterials) h = Mix(h, reinterpret_cast<std::uintptr_t>(mat.get()));
    keep.push_back(r);
  }
  if (h != _hash) {
    _hash = h;
    Rebuild(keep);
  }
}

void StaticBatches::Rebuild(const std::vector<MeshRenderer*>& statics) {
  _batches.clear();
  _batchedVersions.clear();
  // Materials compare by pointer, so two with equal settings still get separate batches.
  struct Key {
    Material* material;
    int cx, cz, layer;
    bool cast, receive;
    bool operator==(const Key& o) const {
      return material == o.material && cx == o.cx && cz == o.cz && layer == o.layer &&
             cast == o.cast && receive == o.receive;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return Mix(Mix(Mix(reinterpret_cast<std::uintptr_t>(k.material),
                         static_cast<std::uint64_t>(k.cx) * 73856093u),
                     static_cast<std::uint64_t>(k.cz) * 19349663u),
                 static_cast<std::uint64_t>(k.layer * 4 + k.cast * 2 + k.receive));
    }
  };
  struct Building {
    std::shared_ptr<Material> material;
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<Vector4> col;
    std::vector<int> idx;
    bool cast, receive;
    int layer;
  };
  // Maps a key to the index of the batch still taking vertices. An index is used because growing
  // `built` moves its elements.
  std::unordered_map<Key, size_t, KeyHash> open;
  std::vector<Building> built;
  for (MeshRenderer* r : statics) {
    _batchedVersions[r->GetInstanceId()] = r->transform()->version();
    const Mesh& m = *r->filter()->sharedMesh;
    const Matrix4x4& M = r->transform()->localToWorldMatrix();
    Matrix3x3 N = NormalMatrix(M);
    Bounds wb = m.bounds().Transformed(M);
    // The bounds centre picks one cell for the whole renderer, so a mesh crossing a cell edge is
    // not split. floor keeps cells even around zero: x = -10 gives cell -1, where truncation would
    // give 0 and join it with x = 10.
    int cx = static_cast<int>(std::floor(wb.center.x / kCellSize));
    int cz = static_cast<int>(std::floor(wb.center.z / kCellSize));
    for (int s = 0; s < m.subMeshCount() && s < static_cast<int>(r->sharedMaterials.size()); ++s) {
      const auto& tris = m.GetTriangles(s);
      const auto& mat = r->sharedMaterials[s];
      if (tris.empty() || !mat) continue;
      Key key{mat.get(), cx, cz, r->gameObject()->layer(), r->castShadows, r->receiveShadows};
      auto it = open.find(key);
      // The test counts the whole mesh, an upper limit for what one submesh adds. With 390000
      // vertices held and a mesh of 20000, a new batch takes over the key and the full one stays
      // in `built`. A single mesh above the limit still gets a batch.
      if (it == open.end() || built[it->second].pos.size() + m.vertexCount() > kMaxBatchVertices) {
        built.push_back(Building{
            mat, {}, {}, {}, {}, {}, r->castShadows, r->receiveShadows, r->gameObject()->layer()});
        open[key] = built.size() - 1;
        it = open.find(key);
      }
      Building& b = built[it->second];
      // Only the vertices this submesh uses are copied.
      std::unordered_map<int, int> remap;
      const auto& P = m.vertices();
      const auto& Nn = m.normals();
      const auto& U = m.uv(0);
      const auto& C = m.colors();
      for (int i : tris) {
        // Maps a mesh index to its place in the batch. If the batch holds 100 vertices, indices 5,
        // 7, 5 become 100, 101, 100, and only two vertices are copied.
        auto [pos, fresh] = remap.try_emplace(i, static_cast<int>(b.pos.size()));
        if (fresh) {
          b.pos.push_back(MultiplyPoint3x4(M, P[i]));
          // Missing attributes get defaults so that every array stays as long as the positions.
          b.nor.push_back(Nn.size() == P.size() ? Normalized(N * Nn[i]) : Vector3(0, 1, 0));
          b.uv.push_back(U.size() == P.size() ? U[i] : Vector2(0));
          b.col.push_back(C.size() == P.size() ? C[i] : Vector4(1));
        }
        b.idx.push_back(pos->second);
      }
    }
  }
  for (Building& b : built) {
    Batch batch;
    batch.material = b.material;
    batch.mesh = std::make_unique<Mesh>("static batch");
    batch.mesh->SetVertices(std::move(b.pos));
    batch.mesh->SetNormals(std::move(b.nor));
    batch.mesh->SetUVs(0, std::move(b.uv));
    batch.mesh->SetColors(std::move(b.col));
    batch.mesh->SetTriangles(std::move(b.idx), 0, true);
    // The vertices were already moved to world space, so these bounds need no transform.
    batch.bounds = batch.mesh->bounds();
    batch.castShadows = b.cast;
    batch.receiveShadows = b.receive;
    batch.layer = b.layer;
    _batches.push_back(std::move(batch));
  }
}

// Zeroing the hash makes the next Update rebuild. Demoted renderers stay demoted, since that set
// is not touched here.
void StaticBatches::Clear() {
  _batches.clear();
  _hash = 0;
  _batchedVersions.clear();
}

}  // namespace eng::render::detail
