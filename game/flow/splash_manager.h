// SplashManager: loads the save record, seeds the first run and runs the loading bar.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace game {

class SplashManager : public eng::Behaviour {
  ENG_COMPONENT(SplashManager)
 public:
  eng::Handle<eng::Transform> Bar;  // the bar's fill; its local X scale shows progress 0..1
  float _totalTimeLoading = 2.2f;   // nominal seconds of the bar
  float _timeRun = 0;               // bar time so far

  /// Set by `--level N`: skip the bar and start MainScene at this level (0: normal start).
  static inline int StartLevel = 0;
  /// Set by `--edit FILE`: skip the bar and open this scene instead (empty: none).
  static inline std::string StartScene;

  void Awake() override;
  void Start() override;
  /// One step of the bar; true once it is full.
  bool Step();

 private:
  eng::Routine LoadingRoutine();
};

}  // namespace game
