/*
 * Keeps a running gold total, mirrors it into the label when there is one, and traces non-zero
 * additions only.
 */
#include "game/hud/panel_gold_ui.h"

#include <string>

#include "engine/core/trace.h"

namespace game {

void PanelGoldUI::UpdateGold(int gold) {
  TotalGoldClaim += gold;
  if (eng::ui::Text* t = TxtGold.Get()) t->text = std::to_string(TotalGoldClaim);
  if (gold != 0) eng::Trace::Emit("gold", {{"added", gold}, {"total", TotalGoldClaim}});
}

}  // namespace game
