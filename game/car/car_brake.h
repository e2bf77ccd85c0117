// CarBrake: the car's brake lights, a material of the body turned red while braking.
// Keeps the contract `Brake(bool)` that the pedals call.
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
  CarBrake() = default;
  CarBrake(const CarBrake& o)
      : MonoBase(o), CarRenderer(o.CarRenderer), BrakeMaterialName(o.BrakeMaterialName) {}

  eng::Handle<eng::Renderer> CarRenderer;  // the body, whose materials hold the brake light
  std::string BrakeMaterialName;           // part of the brake-light material's name

  /// Lights on (red at half alpha) or back to the material's own colour.
  void Brake(bool isBrake) {
    if (!_brakeMat) return;
    _brakeMat->SetColor("_Color", isBrake ? eng::Color(1, 0, 0, 0.5f) : _currentColor);
  }

  void Start() override {
    eng::Renderer* r = CarRenderer.Get();
    if (!r || BrakeMaterialName.empty()) return;
    for (const auto& m : r->materials())
      if (m && m->name.find(BrakeMaterialName) != std::string::npos) {
        _brakeMat = m;
        _currentColor = m->color();
        return;
      }
  }

 private:
  std::shared_ptr<eng::Material> _brakeMat;
  eng::Color _currentColor{1, 1, 1, 1};
};

}  // namespace game
