// CarDecor: the decoration point on the car body (its child "DecorPoint"), which wears one
// decoration from the scene's decoration templates at a time. A spawned car puts on the
// equipped decoration when it is owned.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class CarDecor : public Tamsel::MonoBase {
  ENG_COMPONENT(CarDecor)
 public:
  static constexpr float DecorScale = 0.4f;  // local scale of a mounted decoration
  static constexpr int DecorLayer = 8;       // the layer decorations are drawn on

  CarDecor() = default;
  // A copy finds its own mount point and wears nothing yet.
  CarDecor(const CarDecor& o) : MonoBase(o), Id(o.Id) {}

  int Id = 0;  // set on the template

  /// Mounts decoration `id` in place of the current one (an id without a template only takes
  /// the current one off). -1, or a car without a mount point, changes nothing.
  void Add(int id);
  /// The mounted decoration; null when none.
  eng::GameObject* DecorSpawn() const { return _decorSpawn.Get(); }

  void OnEnable() override;
  void Start() override;

 private:
  eng::Handle<eng::Transform> _decorPoint;
  eng::Handle<eng::GameObject> _decorSpawn;
};

}  // namespace game
