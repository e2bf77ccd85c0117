// CarBrake: the car's brake lights, a material of the body turned red while braking and given
// back its own colour when the brake is released.
#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/framework/mono_base.h"

namespace game {

class CarBrake : public Tamsel::MonoBase {
  ENG_COMPONENT(CarBrake)
 public:
  static constexpr eng::Color BrakeColor{1, 0, 0, 0.5f};  // red at half alpha

  CarBrake() = default;
  CarBrake(const CarBrake& o)
      : MonoBase(o), CarRenderer(o.CarRenderer), BrakeMaterialName(o.BrakeMaterialName) {}

  eng::Handle<eng::Renderer> CarRenderer;  // the body, whose materials hold the brake light
  std::string BrakeMaterialName;           // part of the brake-light material's name

  /// Lights on (BrakeColor) or back to the colour the material had on the first frame. A car
  /// without a matching material ignores it.
  void Brake(bool isBrake);
  /// The brake-light material found on the first frame; null when none matched.
  const eng::Material* BrakeMaterial() const { return _brakeMat.get(); }

  void Start() override;

 private:
  std::shared_ptr<eng::Material> _brakeMat;
  eng::Color _currentColor{1, 1, 1, 1};
};

}  // namespace game
