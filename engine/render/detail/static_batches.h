// Static batching: renderers marked static are merged into one mesh per material, layer,
// shadow flags and 128 m cell, rebuilt only when the set of static renderers changes. One that
// moves after it was batched is drawn on its own from then on, until the next scene.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng::render::detail {

class StaticBatches {
 public:
  struct Batch {
    std::shared_ptr<Material> material;
    std::unique_ptr<Mesh> mesh;  // world space
    Bounds bounds;
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;
  };

  /// Takes this frame's drawable static renderers; moves the ones that cannot be batched
  /// (transparent, or moved since batched) to `dynamics`, and rebuilds the batches when the
  /// rest differ from last time (renderers, meshes, materials, layers).
  void Update(std::vector<MeshRenderer*>& statics, std::vector<MeshRenderer*>& dynamics);
  /// Valid until the next Update or Clear.
  const std::vector<Batch>& batches() const { return _batches; }
  /// Changes whenever the batches are rebuilt (0 when there are none).
  std::uint64_t signature() const { return _hash; }
  /// Drops the merged meshes; the next Update builds them again.
  void Clear();
  /// Forgets which renderers moved (a new scene).
  void ForgetMoved() { _demoted.clear(); }

 private:
  void Rebuild(const std::vector<MeshRenderer*>& statics);

  std::vector<Batch> _batches;
  std::uint64_t _hash = 0;
  std::unordered_map<ObjectId, unsigned> _batchedVersions;  // renderer id -> transform version
  std::unordered_set<ObjectId> _demoted;                    // static renderers that moved
};

}  // namespace eng::render::detail
