#include "game/car/car_brake.h"

namespace game {

void CarBrake::Start() {
  eng::Renderer* r = CarRenderer.Get();
  if (!r || BrakeMaterialName.empty()) return;
  // The renderer's own materials: lighting one car's brakes leaves the others dark.
  for (const auto& m : r->materials())
    if (m && m->name.find(BrakeMaterialName) != std::string::npos) {
      _brakeMat = m;
      _currentColor = m->color();
      return;
    }
}

void CarBrake::Brake(bool isBrake) {
  if (!_brakeMat) return;
  _brakeMat->SetColor("_Color", isBrake ? BrakeColor : _currentColor);
}

}  // namespace game
