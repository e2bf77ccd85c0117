// MeshFilter: holds the mesh an object draws (with the MeshRenderer on the same object).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshFilter final : public Behaviour {
  ENG_COMPONENT(MeshFilter)
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
  /// Copies share the mesh; give a copy its own with sharedMesh = sharedMesh->Clone().
  MeshFilter(const MeshFilter&) = default;

  std::shared_ptr<Mesh> sharedMesh;
  Mesh* mesh() const { return sharedMesh.get(); }
};

}  // namespace eng
