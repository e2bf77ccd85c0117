// GameFlow and HudFlow: what the play components (level objects, panels, controls, the car)
// ask of the running game. The scene's GameManager and HudManager implement them and are
// found by type, so those components sit below the managers' library, not beside it.
#pragma once

#include "engine/core/game_object.h"

namespace eng {
class CarController;
}

namespace game {

namespace detail {
// The scene's component implementing I; like SingletonGame, a live one stays cached and a
// destroyed one (a scene load) is looked up again.
template <class I>
class FoundByType {
 public:
  static I* Find() {
    if (_owner.Get()) return _found;
    _found = eng::FindObjectOfType<I>();
    _owner = dynamic_cast<eng::Component*>(_found);
    return _found;
  }

 private:
  static inline eng::Handle<eng::Component> _owner;
  static inline I* _found = nullptr;
};
}  // namespace detail

class GameFlow {
 public:
  /// The scene's game; null when the scene has none.
  static GameFlow* Find() { return detail::FoundByType<GameFlow>::Find(); }

  virtual bool IsEndGame() const = 0;
  virtual void SetIsEndGame(bool v) = 0;
  virtual void Win() = 0;
  virtual void Lose() = 0;
  /// The spawned car's vehicle physics and root; null before a car is spawned.
  virtual eng::CarController* SpawnedCarPhysics() const = 0;
  virtual eng::Transform* SpawnedCarTransform() const = 0;
  /// Lights or darkens the spawned car's brake lights.
  virtual void SpawnedCarBrakeLight(bool on) = 0;
  /// Replaces the spawned car by car `id` at the level's spawn point (a shop's purchase).
  virtual void LoadCar(int id) = 0;

 protected:
  virtual ~GameFlow() = default;
};

class HudFlow {
 public:
  /// The scene's interface switch; null when the scene has none.
  static HudFlow* Find() { return detail::FoundByType<HudFlow>::Find(); }

  virtual bool IsShowGamePlay() const = 0;
  virtual void ShowGamePlay() = 0;
  virtual void ShowController() = 0;
  virtual void HideController() = 0;

 protected:
  virtual ~HudFlow() = default;
};

/// The spawned car's vehicle physics; null without a game or a car.
inline eng::CarController* SpawnedCarPhysics() {
  GameFlow* flow = GameFlow::Find();
  return flow ? flow->SpawnedCarPhysics() : nullptr;
}

}  // namespace game
