/*
 * Applies gold changes to the save record, then shows the record's balance; enabling adds 0 just
 * to refresh the label.
 */
#include "game/popups/gold_ui.h"

#include <string>

#include "game/save/game_models.h"

namespace game {

void GoldUI::OnEnable() {
  MonoBase::OnEnable();
  UpdateGold(0);
}

void GoldUI::UpdateGold(int gold) {
  GameModels::SetGold(gold);
  if (eng::ui::Text* t = TxtGold.Get()) t->text = std::to_string(GameModels::GetGameData().Gold);
}

}  // namespace game
