/*
 * Flies a coin to the car once Action has run. Update aims again each frame at a point 0.25 above
 * the car, so the coin follows a moving car.
 */
#include "game/core/coin.h"

#include "engine/core/time.h"
#include "game/core/game_manager.h"

namespace game {

void Coin::Action() {
  _isMove = true;
  Cars* car = GameManager::Instance()->Car.Get();
  _car = car ? car->transform() : nullptr;
}

void Coin::Update() {
  if (!_isMove) return;
  eng::Transform* car = _car.Get();
  if (!car) return;
  _target = car->position() + eng::Vector3(0, 0.25f, 0);
  transform()->SetPosition(
      eng::MoveTowards(transform()->position(), _target, FlySpeed * eng::Time::deltaTime()));
}

}  // namespace game
