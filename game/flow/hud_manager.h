// HudManager: switches the interface between the menu state and the driving state.
#pragma once

#include <vector>

#include "game/framework/game_flow.h"
#include "game/framework/singleton_game.h"

namespace game {

class HudManager : public Tamsel::SingletonGame<HudManager>, public HudFlow {
  ENG_COMPONENT(HudManager)
 public:
  std::vector<eng::Handle<eng::GameObject>> MenuList;  // shown in the menu state
  std::vector<eng::Handle<eng::GameObject>> GameList;  // shown in the driving state
  eng::Handle<eng::GameObject> Controller;             // the driving controls

  bool IsShowGamePlay() const override { return _isShowGamePlay; }
  void SetIsShowGamePlay(bool v) { _isShowGamePlay = v; }

  void Start() override { ShowMenu(); }
  void ShowMenu();
  /// The driving state; starts once per scene, later calls do nothing.
  void ShowGamePlay() override;
  void ShowController() override;
  /// Brakes the car first, then hides the controls.
  void HideController() override;

 private:
  bool _isShowGamePlay = false;
};

}  // namespace game
