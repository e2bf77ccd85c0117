/*
 * Moves the coin at a limited speed towards a point just above the car, read again each frame;
 * without an Action call or a live car it stays put.
 */
#include "game/level/coin.h"

#include "engine/core/time.h"
#include "game/framework/game_flow.h"

namespace game {

void Coin::Action() {
  _isMove = true;
  GameFlow* flow = GameFlow::Find();
  _car = flow ? flow->SpawnedCarTransform() : nullptr;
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
