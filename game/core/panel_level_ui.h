// The level number, in the menu state and in the driving state.
#pragma once

#include "game/core/singleton_game.h"

namespace game {

class PanelLevelUI : public Tamsel::SingletonGame<PanelLevelUI> {
  ENG_COMPONENT(PanelLevelUI)
 public:
  void ShowMenu() { ShownInMenu = true; }
  void ShowGame() { ShownInGame = true; }
  bool ShownInMenu = false, ShownInGame = false;
};

}  // namespace game
