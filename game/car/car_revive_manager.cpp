/*
 * Collects the child ground points once and counts those whose last probe found road. Both public
 * queries collect first, so they also work before Start has run.
 */
#include "game/car/car_revive_manager.h"

#include "engine/core/game_object.h"

namespace game {

void CarReviveManager::CollectPoints() {
  if (_collected) return;
  // Set even when no point is found, so points added to the car later are not picked up.
  _collected = true;
  Points.clear();
  for (CarRevivePoint* p : GetComponentsInChildren<CarRevivePoint>(true)) Points.emplace_back(p);
}

void CarReviveManager::Start() {
  CollectPoints();
}

bool CarReviveManager::IsGround() {
  CollectPoints();
  if (Points.empty()) return false;
  int onRoad = 0;
  for (const auto& h : Points)
    if (const CarRevivePoint* p = h.Get(); p && p->IsGround) ++onRoad;
  return onRoad >= (IsPlane ? 3 : 4);
}

void CarReviveManager::StopCheckGround() {
  CollectPoints();
  for (const auto& h : Points)
    if (CarRevivePoint* p = h.Get()) p->StopCheckGround();
}

}  // namespace game
