/*
 * Gives a renderer private copies of its materials on first request, and finds its world box
 * through the MeshFilter on the same object.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"

namespace eng {

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  if (!_ownMaterials) {
    // The copies replace the entries of sharedMaterials itself, so sharedMaterial() returns a
    // private one afterwards. Null slots stay null, which keeps the positions of the others.
    for (auto& m : sharedMaterials)
      if (m) m = std::make_shared<Material>(*m);
    _ownMaterials = true;
  }
  return sharedMaterials;
}

Material* Renderer::material() {
  auto& m = materials();
  return m.empty() ? nullptr : m.front().get();
}

MeshFilter* MeshRenderer::filter() const {
  return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  MeshFilter* f = filter();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  if (!f || !f->sharedMesh) return Bounds{GetPosition(m), Vector3(0)};
  return f->sharedMesh->bounds().Transformed(m);
}

namespace render {
void MarkStatic(GameObject* root, bool isStatic) {
  if (!root) return;
  for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) r->isStatic = isStatic;
}
}  // namespace render

}  // namespace eng
