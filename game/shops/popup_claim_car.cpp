/*
 * Offers the car tied to the highest unlocked level. Show copies the offer into _c and picks the
 * button for one ad or two. With two, the first ad's callback calls Claim, which asks for the
 * second; Claimed then grants the car and updates the popup.
 */
#include "game/shops/popup_claim_car.h"

#include "game/ads/ads_manager.h"
#include "game/ads/ads_reward_id.h"
#include "game/framework/game_flow.h"
#include "game/framework/sound_utils.h"
#include "game/popups/effects.h"
#include "game/popups/handles.h"
#include "game/popups/popup_win.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"
#include "game/shops/item_shop.h"

namespace game {

const CarConfig* PopupClaimCar::Offer() {
  return CarModels::GetCarConfigRequire(GameModels::GetGameData().MaxLevel);
}

void PopupClaimCar::Show() {
  const CarConfig* offer = Offer();
  _hasCar = offer != nullptr;
  if (!offer) return;
  _c = *offer;
  Activate(ButtonClaim, false);
  Activate(ButtonClaimFree, false);
  Activate(_c.Id == 1 ? ButtonClaimFree : ButtonClaim, true);
  Activate(ButtonLoseIt, true);
  Activate(Touch, false);
  if (auto* win = eng::FindObjectOfType<PopupWin>(); win && win->PopupBase)
    win->PopupBase->Exit();
  SoundUtils::Equip();
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  // Display cars start at index 0 and ids at 1, so offering car 3 shows index 2 and hides the
  // others.
  for (size_t i = 0; i < CarList.size(); ++i)
    Activate(CarList[i], static_cast<int>(i) == _c.Id - 1);
}

void PopupClaimCar::OnClickClaim() {
  if (!_hasCar || CarModels::IsBuy(_c.Id)) return;
  eng::Handle<PopupClaimCar> self(this);
  _reward.Ask(AdsRewardID::ClaimCar, this, [self] {
    // The first ad is earned: from now on only the second is asked for.
    Activate(self->ButtonClaim, false);
    Activate(self->ButtonClaimFree, true);
    self->Claim();
  });
}

void PopupClaimCar::Claim() {
  // The free button comes straight here without passing OnClickClaim, so the offer and ownership
  // are checked again.
  if (!_hasCar || CarModels::IsBuy(_c.Id)) return;
  eng::Handle<PopupClaimCar> self(this);
  _reward.Ask(AdsRewardID::ClaimFreeCarProgress, this, [self] { self->Claimed(); });
}

void PopupClaimCar::Claimed() {
  ItemShop<CarFamily>::Grant(_c.Id, true);
  if (GameFlow* flow = GameFlow::Find()) flow->LoadCar(_c.Id);
  // With the three buttons off, Touch is what remains to close the popup, and its handler puts the
  // effects away first.
  Activate(Touch, true);
  Activate(ButtonClaim, false);
  Activate(ButtonClaimFree, false);
  Activate(ButtonLoseIt, false);
  effects::PlayAll(Effects);
  SoundUtils::Audience();
}

void PopupClaimCar::OnClickLoseIt() {
  _reward.Drop();
  AdsManager::Instance()->ShowInter();
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

void PopupClaimCar::OnClickTouch() {
  effects::HideAll(Effects);
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

}  // namespace game
