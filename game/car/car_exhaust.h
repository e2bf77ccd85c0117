// CarExhaust: the exhaust smoke, shown only while the exhaust point is over the road. It looks
// straight down every CheckInterval seconds, so it follows the road with that much delay.
#pragma once

#include "engine/core/routine.h"
#include "game/framework/mono_base.h"

namespace game {

class CarExhaust : public Tamsel::MonoBase {
  ENG_COMPONENT(CarExhaust)
 public:
  static constexpr float CheckInterval = 0.2f;  // seconds between looks down
  static constexpr float RayLength = 1;         // world units below the exhaust point

  CarExhaust() = default;
  CarExhaust(const CarExhaust& o) : MonoBase(o), Exhaust(o.Exhaust) {}

  eng::Handle<eng::GameObject> Exhaust;  // the smoke effect

  void Start() override;

 private:
  eng::Routine CheckRoutine();
  /// Whether a collider tagged "Road" lies within RayLength below, on the "Default" layer.
  bool OverRoad() const;
};

}  // namespace game
