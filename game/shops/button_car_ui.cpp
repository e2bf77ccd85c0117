/*
 * Sets the badge once, at start, from the saved MaxLevel.
 */
#include "game/shops/button_car_ui.h"

#include "game/save/game_models.h"

namespace game {

void ButtonCarUI::Start() {
  if (eng::GameObject* badge = Notify.Get()) badge->SetActive(GameModels::GetGameData().MaxLevel > 1);
}

}  // namespace game
