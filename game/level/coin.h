// Coin: on every coin (a trigger tagged "Coins" on a layer of the car's ItemMask). Once the
// car's magnet calls Action it flies to the car until the car's contact collects it.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class Coin : public Tamsel::MonoBase {
  ENG_COMPONENT(Coin)
 public:
  static constexpr float FlySpeed = 30;  // units per second towards the car

  /// Starts following the spawned car.
  void Action();
  bool IsMove() const { return _isMove; }

  void Update() override;

 private:
  bool _isMove = false;
  eng::Vector3 _target{0};
  eng::Handle<eng::Transform> _car;
};

}  // namespace game
