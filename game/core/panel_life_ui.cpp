/*
 * Keeps the number of lives left and shows it as icons. Show refills the count and redraws through
 * UpdateLife(0), which subtracts nothing and shows no tooltip. When the count reaches 0 the
 * controls go at once, while the loss itself is reported after LoseDelay.
 */
#include "game/core/panel_life_ui.h"

#include <string>

#include "engine/core/trace.h"
#include "game/ads/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/hud_manager.h"
#include "game/popups/tooltip_ui.h"

namespace game {

void PanelLifeUI::Show() {
  if (eng::GameObject* p = Panel.Get()) p->SetActive(true);
  _maxLife = Constants::MaxLife;
  UpdateLife(0);
}

void PanelLifeUI::UpdateLife(int life) {
  _maxLife -= life;
  eng::Trace::Emit("life", {{"remaining", _maxLife}, {"lost", life}});
  for (auto& h : LifeList)
    if (eng::GameObject* icon = h.Get()) icon->SetActive(false);
  // With 2 lives and 3 icons, icons 0 and 1 come back on. The size check covers a count larger
  // than the icon list.
  for (int i = 0; i < _maxLife && i < static_cast<int>(LifeList.size()); ++i)
    if (eng::GameObject* icon = LifeList[static_cast<size_t>(i)].Get()) icon->SetActive(true);
  if (_maxLife == 3 || _maxLife == 1) AdsManager::Instance()->ShowInter();
  if (_maxLife <= 0) {
    HudManager::Instance()->HideController();
    StartRoutine(LoseRoutine());
    return;
  }
  if (life > 0) TooltipUI::Instance()->Show("-" + std::to_string(life) + " Life");
}

eng::Routine PanelLifeUI::LoseRoutine() {
  co_await eng::Wait(LoseDelay);
  GameManager::Instance()->Lose();
}

}  // namespace game
