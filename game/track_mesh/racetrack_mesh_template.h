// The root marker of a road template: an object hierarchy whose RacetrackContinuous subtrees
// are bent along the track and whose RacetrackSpaced subtrees are placed at intervals.
//
// Template space: the root's origin and axes with the root's world scale applied, so a root
// scaled by 2 gives copies twice as large. +Z runs along the road, +X to its right, +Y up.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace game {

class RacetrackMeshTemplate : public eng::Behaviour {
  ENG_COMPONENT(RacetrackMeshTemplate)
 public:
  RacetrackMeshTemplate() = default;
  RacetrackMeshTemplate(const RacetrackMeshTemplate&) = default;

  /// The topmost T of each branch of this template, depth first in child order (inactive
  /// objects included). A T nested inside another T's subtree belongs to the outer one.
  template <class T>
  std::vector<T*> FindSubtrees() const {
    return FindSubtrees<T>(gameObject());
  }

  /// The same below (and including) any object `o`.
  template <class T>
  static std::vector<T*> FindSubtrees(const eng::GameObject* o) {
    std::vector<T*> out;
    if (o) Collect(o, out);
    return out;
  }

  /// From the local space of `subtree`'s object to template space.
  eng::Matrix4x4 GetTemplateFromSubtreeMatrix(const eng::Component& subtree) const;
  /// The same for any object of the template.
  eng::Matrix4x4 GetTemplateFromObjectMatrix(const eng::GameObject& object) const;

 private:
  template <class T>
  static void Collect(const eng::GameObject* o, std::vector<T*>& out) {
    if (T* t = o->GetComponent<T>()) {
      out.push_back(t);
      return;
    }
    for (eng::Transform* child : o->transform()->children()) Collect(child->gameObject(), out);
  }
};

}  // namespace game
