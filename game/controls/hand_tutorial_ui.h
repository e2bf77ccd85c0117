// HandTutorialUI: the hints of the first levels. On level 1 a hand shows to hold the screen
// to drive and let go to brake; on level 2 a hint points at the camera button.
#pragma once

#include "engine/core/routine.h"
#include "game/framework/singleton_game.h"

namespace game {

class HandTutorialUI : public Tamsel::SingletonGame<HandTutorialUI> {
  ENG_COMPONENT(HandTutorialUI)
 public:
  static constexpr float CreepDelay = 1.2f;     // seconds of full throttle before the creep
  static constexpr float CreepThrottle = 0.1f;  // throttle while the release hint shows

  eng::Handle<eng::GameObject> Panel;             // the layer that takes the touch
  eng::Handle<eng::GameObject> HandToDrive;       // "hold to drive"
  eng::Handle<eng::GameObject> ReleaseToBrake;    // "release to brake"
  eng::Handle<eng::GameObject> ChangeCameraView;  // the camera hint and its button
  int _index = 0;

  void Show();
  /// Pointer down on the layer: start driving at full throttle, creep after 1.2 s.
  void OnClickDown();
  /// Pointer up on the layer: the tutorial goes and the car brakes.
  void OnClickUp();
  void OnClickChangeCamera();
  /// The wheel was taken while the hand shows: the lesson goes on as if the layer was pressed.
  void OnWheelDown();
  /// The wheel was let go: as a release of the layer, when the wheel pressed it.
  void OnWheelUp();

  void Start() override;

 private:
  eng::Routine CreepRoutine();
  bool _isHeld = false;  // the tutorial layer is pressed
};

}  // namespace game
