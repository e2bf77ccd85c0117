/*
 * Counts down the lives of an attempt and drives what follows from the count: the icons, an
 * interstitial request, hidden controls and a delayed loss. Show resets the count, and its
 * UpdateLife(0) redraws the icons without taking a life.
 */
#include "game/hud/panel_life_ui.h"

#include <string>

#include "engine/core/trace.h"
#include "game/ads/ads_manager.h"
#include "game/framework/game_flow.h"
#include "game/framework/tooltip_flow.h"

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
  // Death leaves the count far below zero, so this loop then lights nothing; a count above the
  // list's size stops at the last icon.
  for (int i = 0; i < _maxLife && i < static_cast<int>(LifeList.size()); ++i)
    if (eng::GameObject* icon = LifeList[static_cast<size_t>(i)].Get()) icon->SetActive(true);
  if (_maxLife == 3 || _maxLife == 1) AdsManager::Instance()->ShowInter();
  if (_maxLife <= 0) {
    if (HudFlow* hud = HudFlow::Find()) hud->HideController();
    StartRoutine(LoseRoutine());
    return;
  }
  if (life > 0)
    if (TooltipFlow* tooltip = TooltipFlow::Find()) tooltip->Show("-" + std::to_string(life) + " Life");
}

eng::Routine PanelLifeUI::LoseRoutine() {
  co_await eng::Wait(LoseDelay);
  if (GameFlow* flow = GameFlow::Find()) flow->Lose();
}

}  // namespace game
