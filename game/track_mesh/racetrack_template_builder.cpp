/*
 * Turns a template description into live objects in two passes over the same tree. The first gives
 * each component type a chance to prepare, for example by reading models, before the root is
 * touched; the second sets transforms, builds components and creates children. Models and
 * materials gathered on the way are kept in the build object and shared by the components. If
 * either pass fails, Run strips the root again and reports the error.
 */
#include "game/track_mesh/racetrack_template_builder.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/gltf.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/track_mesh/racetrack_component_registry.h"

namespace game {

// The loaded models serve only as sources during the build and go with it, so a filter returned by
// FindNode must not be kept beyond that. A handle whose object is already gone yields null and is
// skipped.
RacetrackTemplateBuild::~RacetrackTemplateBuild() {
  for (auto& [file, root] : models_)
    if (eng::GameObject* go = root.Get()) eng::DestroyImmediate(go);
}

bool RacetrackTemplateBuild::Run(eng::GameObject& root, eng::json::Error& error) {
  // Components the root already had must survive a failure. With 2 before and 5 at the time of
  // failure, the last three are removed, newest first, which relies on new components being added
  // at the end.
  const size_t componentsBefore = root.components().size();
  if (Prepare(desc_.Root, error) && Make(root, desc_.Root, error)) return true;
  // Take back whatever was made, so a failed template is an empty one.
  while (root.transform()->childCount() > 0)
    eng::DestroyImmediate(root.transform()->GetChild(0)->gameObject());
  while (root.components().size() > componentsBefore)
    eng::DestroyImmediate(root.components().back().get());
  return false;
}

bool RacetrackTemplateBuild::LoadModel(const std::string& file, std::string& why) {
  // A model read earlier counts as success and leaves `why` untouched.
  if (models_.count(file)) return true;
  eng::GameObject* root = eng::GameObject::Create("model " + file);
  if (!eng::render::LoadGltf(eng::AssetPath(file), *root, why)) {
    // Discards a partly filled hierarchy. No entry is recorded, so a later call for the same file
    // tries again.
    eng::DestroyImmediate(root);
    return false;
  }
  models_[file] = root;
  return true;
}

eng::MeshFilter* RacetrackTemplateBuild::FindNode(const std::string& file,
                                                  const std::string& node) {
  auto it = models_.find(file);
  eng::GameObject* root = it == models_.end() ? nullptr : it->second.Get();
  if (!root) return nullptr;
  // A std::function, because the lambda has to call itself. It tests an object before its
  // children, so a parent wins over its descendants, and an object with the right name but no mesh
  // does not end the search.
  std::function<eng::MeshFilter*(eng::GameObject*)> find =
      [&](eng::GameObject* go) -> eng::MeshFilter* {
    auto* f = go->GetComponent<eng::MeshFilter>();
    if (f && f->sharedMesh && (node.empty() || go->name == node)) return f;
    for (eng::Transform* t : go->transform()->children())
      if (auto* r = find(t->gameObject())) return r;
    return nullptr;
  };
  return find(root);
}

std::shared_ptr<eng::Material> RacetrackTemplateBuild::Material(const std::string& name,
                                                                const eng::Renderer* renderer) {
  // The renderer's own materials come first, so one name can give different materials for
  // different renderers.
  if (renderer)
    for (const auto& m : renderer->sharedMaterials)
      if (m && m->name == name) return m;
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  if (auto it = desc_.Materials.find(name); it != desc_.Materials.end()) {
    auto m = std::make_shared<eng::Material>(name);
    m->SetColor(it->second.Color);
    m->SetFloat("_Glossiness", it->second.Glossiness);
    // A texture that fails to load does not fail the build: the material is still made, with a
    // null texture.
    if (!it->second.Texture.empty()) {
      std::string why;
      m->mainTexture = eng::Texture2D::Load(eng::AssetPath(it->second.Texture), &why);
      if (!m->mainTexture)
        eng::Log::Warning("Template material '" + name + "': " + why + "; drawn in its colour");
    }
    // Stored so that later requests for this name share one instance and do not load the texture
    // again.
    return materials_[name] = m;
  }
  // The map is ordered by file name, so when several models have a material of this name, the
  // first file in that order supplies it.
  for (auto& [file, root] : models_)
    if (eng::GameObject* go = root.Get())
      for (auto* r : go->GetComponentsInChildren<eng::Renderer>(true))
        for (const auto& m : r->sharedMaterials)
          if (m && m->name == name) return m;
  return nullptr;
}

// Goes through the whole tree before Make starts, stopping at the first failure. Types not in the
// registry and types without a Prepare step are passed over.
bool RacetrackTemplateBuild::Prepare(const RacetrackTemplateObjectDesc& o,
                                     eng::json::Error& error) {
  for (const auto& comp : o.Components) {
    const RacetrackComponentType* type = FindRacetrackComponentType(comp.Type);
    if (type && type->Prepare && !type->Prepare(*this, comp, error)) return false;
  }
  for (const auto& child : o.Children)
    if (!Prepare(child, error)) return false;
  return true;
}

// Places the object and sets its tag before building its components, so each Build call sees both
// in effect. Its own components come before its children, and a failure returns at once, leaving
// the partial result for Run to remove.
bool RacetrackTemplateBuild::Make(eng::GameObject& go, const RacetrackTemplateObjectDesc& o,
                                  eng::json::Error& error) {
  eng::Transform* t = go.transform();
  t->SetLocalPositionAndRotation(o.Position, eng::Euler(o.Rotation));
  t->SetLocalScale(o.Scale);
  if (!o.Tag.empty()) go.tag = o.Tag;
  for (const auto& comp : o.Components) {
    const RacetrackComponentType* type = FindRacetrackComponentType(comp.Type);
    if (type && !type->Build(*this, go, comp, error)) return false;
  }
  for (const auto& child : o.Children)
    if (!Make(*go.CreateChild(child.Name), child, error)) return false;
  // Last, so nothing is made under an inactive parent before its parts exist.
  if (!o.Active) go.SetActive(false);
  return true;
}

}  // namespace game
