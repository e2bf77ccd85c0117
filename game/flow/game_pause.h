// GamePause: while the window has lost focus or the app is in the background, game time stands
// still (time scale 0), sounds are paused and a "PAUSED" overlay covers the screen; all of it
// comes back on return. Boot creates it only for windowed runs, so headless runs never pause.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class GamePause : public eng::Behaviour {
  ENG_COMPONENT(GamePause)
 public:
  static constexpr int OverlaySortingOrder = 100;  // above every popup

  eng::Handle<eng::GameObject> Overlay;  // shown while paused

  /// A persistent object with the pause and its overlay (hidden).
  static GamePause* Create();

  bool IsPaused() const { return _paused; }
  void OnApplicationPause(bool paused) override;

 private:
  bool _paused = false;
  float _timeScale = 1;  // restored on return
};

}  // namespace game
