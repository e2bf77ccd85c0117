/*
 * Small helpers for building level geometry in code: materials with optional textures, box meshes,
 * renderers and tagged trigger boxes. A typical object gets its mesh from BoxMesh and its
 * materials from MakeMaterial, and Show attaches both to it. Textures are shared through a cache
 * by name.
 */
#include "game/level/level_mesh_parts.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"

namespace game::level_parts {

std::shared_ptr<eng::Texture2D> Texture(const std::string& name) {
  static std::map<std::string, std::shared_ptr<eng::Texture2D>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::string error;
  auto t = eng::Texture2D::Load(eng::AssetPath("textures/" + name + ".png"), &error);
  if (!t) eng::Log::Warning("Level: texture '" + name + "' not loaded (" + error + ")");
  // A failed load is cached as null too, so a missing texture is tried and warned about once per
  // name, and later calls return null quietly.
  return cache[name] = t;
}

std::shared_ptr<eng::Material> MakeMaterial(const std::string& name, eng::Color color,
                                            const std::string& texture, float tile, float gloss,
                                            eng::Color emission) {
  auto m = std::make_shared<eng::Material>(name);
  m->SetColor(color);
  m->SetFloat("_Glossiness", gloss);
  // Emission is set only for a colour with some light in it; black leaves the material's own
  // setting alone.
  if (emission.r + emission.g + emission.b > 0) m->SetColor("_EmissionColor", emission);
  if (!texture.empty()) {
    m->mainTexture = Texture(texture);
    m->mainTextureScale = eng::Vector2(tile, tile);
  }
  return m;
}

eng::MeshRenderer* Show(eng::GameObject* go, std::shared_ptr<eng::Mesh> mesh,
                        std::vector<std::shared_ptr<eng::Material>> materials) {
  go->AddComponent<eng::MeshFilter>(std::move(mesh));
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->sharedMaterials = std::move(materials);
  return r;
}

std::shared_ptr<eng::Mesh> BoxMesh(const std::string& name, eng::Vector3 size,
                                   eng::Vector3 center) {
  eng::render::MeshBuilder b;
  b.Box(center, size);
  return b.Build(name);
}

eng::BoxCollider* Trigger(eng::GameObject* go, const char* tag, eng::Vector3 size,
                          eng::Vector3 center) {
  // Replaces the object's tag, so an object carries the tag of the last Trigger call made on it.
  go->tag = tag;
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  box->SetCenter(center);
  return box;
}

}  // namespace game::level_parts
