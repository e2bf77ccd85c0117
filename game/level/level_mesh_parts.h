// Small pieces for building a level: textures by name, plain materials, mesh renderers,
// boxes and trigger volumes. Shared by the level builder and the test road.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace game::level_parts {

/// The texture `textures/<name>.png` of the asset folder, loaded once per run; null (a plain
/// colour) with one warning when it cannot be read.
std::shared_ptr<eng::Texture2D> Texture(const std::string& name);

/// A material of one colour, optionally textured (tiled `tile` times), glossy and glowing.
std::shared_ptr<eng::Material> MakeMaterial(const std::string& name, eng::Color color,
                                            const std::string& texture = "", float tile = 1,
                                            float gloss = 0,
                                            eng::Color emission = eng::Color(0, 0, 0, 1));

/// Gives `go` a mesh filter and a renderer drawing `mesh` with `materials`.
eng::MeshRenderer* Show(eng::GameObject* go, std::shared_ptr<eng::Mesh> mesh,
                        std::vector<std::shared_ptr<eng::Material>> materials);

/// A box mesh of `size` around `center`.
std::shared_ptr<eng::Mesh> BoxMesh(const std::string& name, eng::Vector3 size,
                                   eng::Vector3 center = eng::Vector3(0));

/// Tags `go` and gives it a trigger box of `size` around `center` (local units).
eng::BoxCollider* Trigger(eng::GameObject* go, const char* tag, eng::Vector3 size,
                          eng::Vector3 center = eng::Vector3(0));

}  // namespace game::level_parts
