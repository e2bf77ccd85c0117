// HudManager: switches the interface between the menu state and the driving state.
#pragma once

#include <vector>

#include "game/core/singleton_game.h"

namespace game {

class HudManager : public Tamsel::SingletonGame<HudManager> {
  ENG_COMPONENT(HudManager)
 public:
  std::vector<eng::Handle<eng::GameObject>> MenuList;  // shown in the menu state
  std::vector<eng::Handle<eng::GameObject>> GameList;  // shown in the driving state
  eng::Handle<eng::GameObject> Controller;             // the driving controls

  bool IsShowGamePlay() const { return _isShowGamePlay; }
  void SetIsShowGamePlay(bool v) { _isShowGamePlay = v; }

  void Start() override { ShowMenu(); }
  void ShowMenu();
  /// The driving state; starts once per scene, later calls do nothing.
  void ShowGamePlay();
  void ShowController();
  /// Brakes the car first, then hides the controls.
  void HideController();

 private:
  bool _isShowGamePlay = false;
};

}  // namespace game
