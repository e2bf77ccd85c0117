/*
 * Writes the same text, built from the current level in GameModels at each call, into the menu or
 * driving label.
 */
#include "game/hud/panel_level_ui.h"

#include "game/save/game_models.h"

namespace game {

std::string PanelLevelUI::LevelText() {
  return "LEVEL " + std::to_string(GameModels::CurrentLevel);
}

void PanelLevelUI::ShowMenu() {
  if (eng::ui::Text* t = TxtLevelMenu.Get()) t->text = LevelText();
}

void PanelLevelUI::ShowGame() {
  if (eng::ui::Text* t = TxtLevelGame.Get()) t->text = LevelText();
}

}  // namespace game
