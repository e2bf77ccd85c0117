// CarGoldEat: a gold burst on the car.
#pragma once

#include "engine/render/particle_system.h"
#include "game/framework/singleton_game.h"

namespace game {

class CarGoldEat : public Tamsel::SingletonGame<CarGoldEat> {
  ENG_COMPONENT(CarGoldEat)
 public:
  eng::Handle<eng::ParticleSystem> GoldEffect;

  /// Activates the effect, advances it 0.15 s from its start and plays it.
  void Show() {
    eng::ParticleSystem* fx = GoldEffect.Get();
    if (!fx) return;
    fx->gameObject()->SetActive(true);
    fx->Simulate(0.15f, true, true);
    fx->Play(true);
  }
};

}  // namespace game
