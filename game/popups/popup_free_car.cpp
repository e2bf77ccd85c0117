/*
 * Carries one win through the free-car offer: count it, fill the bar, then offer either a way on
 * or a claim. Show stores the next car in _c, and BarFilled picks the buttons once the fill tween
 * ends. A granted ad comes back through _reward to Claimed, which saves the car and leaves the
 * touch button as the way to the next level.
 */
#include "game/popups/popup_free_car.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_reward_id.h"
#include "game/framework/constants.h"
#include "game/framework/sound_utils.h"
#include "game/popups/effects.h"
#include "game/popups/handles.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"
#include "game/save/vell_save.h"

namespace game {

namespace {
eng::GameObject* WholeBar(const eng::Handle<eng::Transform>& fill) {
  eng::Transform* bar = fill.Get();
  return bar && bar->parent() ? bar->parent()->gameObject() : nullptr;
}
}  // namespace

void PopupFreeCar::Show() {
  // The win is counted before the lookup and the reading of NumberLevel below, so the counter on
  // screen includes it.
  CarModels::AddNumberLevel();
  const CarConfig* next = CarModels::GetNextFreeCar();
  _hasCar = next != nullptr;
  if (!next) {
    OnClickTouch();
    return;
  }
  _c = *next;
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  Activate(ButtonTouch, false);
  Activate(ButtonClaim, false);
  _maxLevel = GameModels::GetGameData().MaxLevel;
  for (size_t i = 0; i < CarList.size(); ++i)
    Activate(CarList[i], static_cast<int>(i) == _c.Id - 1);

  const int count = CarModels::GetCarData().NumberLevel;
  // With a count of 2 the ratio is about 0.67 and BarFilled shows the touch button; with 3 it is 1
  // and the claim button shows.
  const float ratio = static_cast<float>(count) / LevelsPerCar;
  if (eng::ui::Text* t = TxtLevel.Get()) t->text = std::to_string(count) + "/3";
  if (eng::GameObject* whole = WholeBar(Bar)) whole->SetActive(true);
  StopAllRoutines();
  eng::Transform* bar = Bar.Get();
  if (!bar) {
    BarFilled(ratio);
    return;
  }
  // Ends a fill still running from an earlier opening, which would fight this one over the bar's
  // scale.
  eng::Tweens::Kill(bar);
  bar->SetLocalScale({0, 1, 1});
  eng::Handle<PopupFreeCar> self(this);
  eng::Tweens::ScaleX(bar, ratio, FillTime).SetDelay(FillDelay).OnComplete([self, ratio] {
    if (PopupFreeCar* p = self.Get()) p->BarFilled(ratio);
  });
}

void PopupFreeCar::BarFilled(float ratio) {
  if (ratio >= 1) {
    Activate(ButtonClaim, true);
    StartRoutine(NoThanksRoutine());
    return;
  }
  SetText(TxtTouch, TouchText);
  Activate(ButtonTouch, true);
}

eng::Routine PopupFreeCar::NoThanksRoutine() {
  co_await eng::Wait(NoThanksDelay);
  SetText(TxtTouch, NoThanksText);
  Activate(ButtonTouch, true);
}

void PopupFreeCar::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

void PopupFreeCar::OnClickClaim() {
  if (!_hasCar || CarModels::IsBuy(_c.Id)) return;
  eng::Handle<PopupFreeCar> self(this);
  // self needs no null check here, because RewardRequest tests its owner, this popup, before it
  // runs the callback.
  _reward.Ask(AdsRewardID::ClaimFreeCarProgress, this, [self] { self->Claimed(); });
}

void PopupFreeCar::Claimed() {
  {
    // The car and the new cycle in one write: a kill leaves neither or both.
    VellSave::Batch oneWrite;
    if (!CarModels::IsBuy(_c.Id)) CarModels::Buy(_c.Id);
    CarModels::EquipCar(_c.Id);
    CarModels::Claim();
    CarModels::AddNumberLevel();
  }
  StopAllRoutines();  // "NO, THANKS" no longer applies
  Activate(ButtonTouch, true);
  Activate(ButtonClaim, false);
  SetText(TxtTouch, TouchText);
  effects::PlayAll(EffectList);
  if (eng::GameObject* whole = WholeBar(Bar)) whole->SetActive(false);
  SoundUtils::Audience();
}

void PopupFreeCar::OnClickTouch() {
  if (_isLeaving) return;  // a second tap before the scene reloads would skip a level
  _isLeaving = true;
  AdsManager::Instance()->ShowInter();
  // At the last level the minimum keeps CurrentLevel in range, so that level loads again.
  GameModels::CurrentLevel = std::min(GameModels::CurrentLevel + 1, Constants::MaxLevel);
  eng::SceneManager::LoadScene("MainScene");
}

}  // namespace game
