// Loads an object template from the resources by path, instantiates it and names the copy.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace Tamsel {

class TemplateUtils {
 public:
  /// The copy is named after the last non-empty part of `path`, activated or not, and put
  /// under `parent` (null: scene root) keeping its world pose. Null when there is no template.
  static eng::GameObject* LoadTemplate(const std::string& path, bool setActive, eng::Transform* parent);
  /// Then sets the local scale to (scale, scale, scale) and the world position.
  static eng::GameObject* LoadTemplate(const std::string& path, bool setActive, eng::Transform* parent,
                                       float scale, eng::Vector3 position);
  /// The component T of the copy; null when there is no template.
  template <class T>
  static T* LoadTemplate(const std::string& path, bool setActive, eng::Transform* parent) {
    eng::GameObject* go = LoadTemplate(path, setActive, parent);
    return go ? go->GetComponent<T>() : nullptr;
  }
  /// The name LoadTemplate gives a copy of `path`.
  static std::string CopyName(const std::string& path);
};

}  // namespace Tamsel
