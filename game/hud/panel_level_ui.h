// PanelLevelUI: "LEVEL n" in the menu state and in the driving state.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"

namespace game {

class PanelLevelUI : public Tamsel::SingletonGame<PanelLevelUI> {
  ENG_COMPONENT(PanelLevelUI)
 public:
  eng::Handle<eng::ui::Text> TxtLevelMenu;
  eng::Handle<eng::ui::Text> TxtLevelGame;

  void ShowMenu();
  void ShowGame();
  /// "LEVEL " and the current level.
  static std::string LevelText();
};

}  // namespace game
