// GameManager: loads the level of this attempt and spawns the selected car on it.
#pragma once

#include <vector>

#include "engine/vehicle/car_controller.h"
#include "game/car/cars.h"
#include "game/framework/game_flow.h"
#include "game/framework/singleton_game.h"

namespace game {

class GameManager : public Tamsel::SingletonGame<GameManager>, public GameFlow {
  ENG_COMPONENT(GameManager)
 public:
  std::vector<eng::Handle<Cars>> CarList;     // car templates built so far; ids unique
  eng::Handle<eng::CarController> CarPhysics;  // the spawned car's vehicle physics
  eng::Handle<Cars> Car;                       // the spawned car

  bool IsEndGame() const override { return _isEndGame; }
  void SetIsEndGame(bool v) override { _isEndGame = v; }

  void Awake() override;
  /// Places the level object of GameModels::CurrentLevel, or the next one that can be
  /// played; when none can, logs it, sets NothingPlayable and asks the engine to quit.
  void LoadMap();
  static inline bool NothingPlayable = false;
  /// Replaces the spawned car by a new car `id` at the level's spawn point.
  void LoadCar(int id) override;
  /// Traces the win, then opens the win popup (the rating request first when it is due).
  void Win() override;
  /// Traces the loss, then opens the lose popup.
  void Lose() override;

  // Buttons of the main scene.
  void OnClickSetting();
  void OnClickCar();
  void OnClickSteeringWheel();
  void OnClickMap();
  void OnClickChangeCamera();
  void OnClickReload();

  eng::CarController* SpawnedCarPhysics() const override { return CarPhysics.Get(); }
  eng::Transform* SpawnedCarTransform() const override;
  void SpawnedCarBrakeLight(bool on) override;

 private:
  bool _isEndGame = false;
};

}  // namespace game
