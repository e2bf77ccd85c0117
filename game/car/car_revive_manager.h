// CarReviveManager: on the car, over its ground points; tells whether the car stands on
// the road (four points on it, or three for a vehicle on three points).
#pragma once

#include <vector>

#include "game/car/car_revive_point.h"
#include "game/framework/singleton_game.h"

namespace game {

class CarReviveManager : public Tamsel::SingletonGame<CarReviveManager> {
  ENG_COMPONENT(CarReviveManager)
 public:
  bool IsPlane = false;  // the vehicle stands on three ground points instead of four
  std::vector<eng::Handle<CarRevivePoint>> Points;  // the child points, from the first frame

  /// Enough points over the road: 4, or 3 with IsPlane. False without points.
  bool IsGround();
  /// Stops the probes of every point.
  void StopCheckGround();

  void Start() override;

 private:
  void CollectPoints();
  bool _collected = false;
};

}  // namespace game
