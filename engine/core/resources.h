// Resources: object templates by path ("Level_12", "cars/car_3").
//
// A template is built once, on first Load, by its registered factory into the template
// store: it never runs hooks and is never found by Find. Instantiate clones it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace eng::Resources {

/// Builds the template's content under `root` (already named after the path's last part).
/// GameObject::Create inside a factory makes template objects too.
using Factory = std::function<void(GameObject& root)>;

void Register(const std::string& path, Factory factory);
bool Has(std::string_view path);
/// The template at `path`, built on first use; null (quietly) when there is none.
GameObject* Load(std::string_view path);
template <class T> T* Load(std::string_view path) {
  GameObject* go = Load(path);
  return go ? go->GetComponent<T>() : nullptr;
}
/// Destroys the template built at `path`, if any; the next Load builds it again. Copies
/// already made keep what they share with it (meshes, materials).
void Unload(std::string_view path);
/// Registered paths, sorted.
std::vector<std::string> Paths();
/// Forget built templates (they are rebuilt on next Load); registrations stay.
void ClearCache();
/// Forget everything (tests).
void Reset();

}  // namespace eng::Resources
