// Renderer: what draws an object, with one material per submesh.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"

namespace eng {

class GameObject;

class Renderer : public Behaviour {
 public:
  /// The materials as assigned, shared with every copy of the template.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;
  /// The object never moves: it is merged with the other static geometry into a few large
  /// draws. Moving it still works (its batch is rebuilt), but costs a rebuild each time.
  bool isStatic = false;

  Material* sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
  }
  void SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterials = {std::move(m)}; }
  /// This renderer's own materials: copies of the shared ones made on the first call, so a
  /// change (a brake light's colour) shows on this object only.
  const std::vector<std::shared_ptr<Material>>& materials();
  /// materials()[0], or null.
  Material* material();

  /// World-space box of what it draws (empty box at the object when there is nothing).
  virtual Bounds bounds() const = 0;

 protected:
  Renderer() = default;
  /// A copy shares the materials; its own copies are made again on demand.
  Renderer(const Renderer& o)
      : Behaviour(o),
        sharedMaterials(o.sharedMaterials),
        castShadows(o.castShadows),
        receiveShadows(o.receiveShadows),
        isStatic(o.isStatic) {}

 private:
  bool _ownMaterials = false;
};

class MeshFilter;

/// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer final : public Renderer {
  ENG_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  Bounds bounds() const override;
  MeshFilter* filter() const;
};

namespace render {
/// Sets isStatic on every renderer at or below `root` (level geometry after it is built).
void MarkStatic(GameObject* root, bool isStatic = true);
}  // namespace render

}  // namespace eng
