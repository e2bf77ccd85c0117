/*
 * Adds up the level's reward and pays it by one of two routes before handing over to PopupFreeCar.
 * The plain route pays in OnClickClaim; the tripled one pays in OnRewardX3 as soon as the ad is
 * granted, and OnClickTouchX3 then just moves on. _totalGold is fixed in Show and shared by both.
 */
#include "game/popups/popup_win.h"

#include <string>

#include "game/ads/ads_manager.h"
#include "game/ads/ads_reward_id.h"
#include "game/level/level_manager.h"
#include "game/hud/panel_gold_ui.h"
#include "game/framework/sound_utils.h"
#include "game/popups/popup_free_car.h"
#include "game/save/game_models.h"

namespace game {

namespace {
void Activate(const eng::Handle<eng::GameObject>& h, bool on) {
  if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
void PlayEffect(const eng::Handle<eng::ParticleSystem>& h) {
  if (eng::ParticleSystem* fx = h.Get()) {
    fx->gameObject()->SetActive(true);
    fx->Play(true);
  }
}
void SetText(const eng::Handle<eng::ui::Text>& label, const std::string& text) {
  if (eng::ui::Text* t = label.Get()) t->text = text;
}
}  // namespace

void PopupWin::Show() {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  SoundUtils::Audience();
  for (auto& h : HideList) Activate(h, false);
  for (auto& fx : EffectList) PlayEffect(fx);
  const LevelManager* level = eng::FindObjectOfType<LevelManager>();
  // For example, 50 level gold and 12 collected make 62, shown as "+62" and "+186". Without a
  // LevelManager the level part counts as 0.
  _totalGold = (level ? level->Gold : 0) + PanelGoldUI::Instance()->TotalGoldClaim;
  SetText(TxtGold, "+" + std::to_string(_totalGold));
  SetText(TxtGoldX3, "+" + std::to_string(_totalGold * 3));
  Activate(ButtonGold, false);
  _isTripled = false;
  // A claim delay left from an earlier opening would bring ButtonGold back too early.
  StopAllRoutines();
  StartRoutine(ClaimRoutine());
  GameModels::SetMaxLevel();
  AdsManager::Instance()->ShowInter();
}

eng::Routine PopupWin::ClaimRoutine() {
  co_await eng::Wait(ClaimDelay);
  Activate(ButtonGold, true);
}

void PopupWin::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Exit();
}

void PopupWin::OnClickClaim() {
  Hide();
  // Paid before the free-car popup opens, since that popup loads the next scene at once when it
  // has no car to offer.
  GameModels::SetGold(_totalGold);
  PopupFreeCar::Instance()->Show();
}

void PopupWin::OnClickX3() {
  eng::Handle<PopupWin> self(this);
  AdsManager::Instance()->ShowRewardVideo(AdsRewardID::X3Gold, [self](int id) {
    // The ad can outlast this popup; the handle is then empty and the grant is dropped.
    if (PopupWin* win = self.Get()) win->OnRewardX3(id);
  });
}

void PopupWin::OnRewardX3(int id) {
  // Another screen's reward, or a second grant of this one: nothing more is paid.
  if (id != AdsRewardID::X3Gold || _isTripled) return;
  _isTripled = true;
  PlayEffect(EffectGold);
  Activate(ButtonX3, false);
  GameModels::SetGold(_totalGold * 3);
  // The plain reward may no longer be taken, also when its delay ends later.
  StopAllRoutines();
  Activate(ButtonGold, false);
  Activate(TouchX3, true);
  SoundUtils::Buy();
}

void PopupWin::OnClickTouchX3() {
  Hide();
  PopupFreeCar::Instance()->Show();
}

}  // namespace game
