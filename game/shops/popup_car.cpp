/*
 * Runs the car shop: opening fills the slots from the catalogue, selects the equipped car and
 * starts a routine that centres its slot. Each selection passes through ChooseCar, which copies
 * the row into _c, and the buy, ad and equip handlers act on that copy. A purchase or equip
 * changes the record first; the slot marks, the controls and the flow's car follow it.
 */
#include "game/shops/popup_car.h"

#include <string>

#include "engine/tween/tween.h"
#include "game/ads/ads_manager.h"
#include "game/framework/game_flow.h"
#include "game/framework/sound_utils.h"
#include "game/popups/effects.h"
#include "game/popups/handles.h"
#include "game/shops/item_shop.h"
#include "game/shops/purchase_controls.h"
#include "game/shops/slot_row.h"

namespace game {

namespace {
using Shop = ItemShop<CarFamily>;
}  // namespace

void PopupCar::Show() {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  SoundUtils::PopupShow();
  Activate(CarGarage, true);
  // What was hidden comes back on closing; the rest (a finished tutorial hint) stays hidden.
  _hidden.clear();
  for (const auto& h : HideList)
    if (eng::GameObject* go = h.Get(); go && go->activeSelf()) {
      go->SetActive(false);
      _hidden.emplace_back(go);
    }
  if (eng::Transform* row = Content.Get()) {
    // A slide still running from an earlier opening would fight the new one over the row's Y.
    eng::Tweens::Kill(row);
    row->SetLocalPosition({0, RowStartY, 0});
    eng::Tweens::LocalMoveY(row, 0, SlideTime).SetEase(Curve);
  }
  const auto& cars = CarModels::CarList();
  for (size_t i = 0; i < cars.size() && i < Slots.size(); ++i)
    if (CarSlot* slot = Slots[i].Get()) slot->Config(cars[i]);
  // ChooseCar lights one slot and clears no other, so old highlights must go first.
  HideAllActive();
  ChooseCar(CarFamily::Equipped());
  // Stops the scroll and effect routines of an earlier opening, so it must come before the new
  // StartRoutine. The stopped EffectRoutine can no longer put its effects away, hence the HideAll.
  StopAllRoutines();
  effects::HideAll(Effects);  // a celebration cut short by closing does not linger
  StartRoutine(ScrollRoutine());
  ShowGold();
}

eng::Routine PopupCar::ScrollRoutine() {
  co_await eng::Wait(ScrollDelay);
  const int equipped = CarFamily::Equipped();
  eng::ui::ScrollRect* scroll = Scroll.Get();
  CarSlot* slot = equipped >= 0 && equipped < static_cast<int>(Slots.size())
                      ? Slots[equipped].Get()
                      : nullptr;
  if (scroll && slot)
    if (auto* rect = slot->GetComponent<eng::ui::RectTransform>()) {
      scroll->StopMovement();
      scroll->SetHorizontalNormalizedPosition(scroll->NormalizedPositionToCenter(rect, 0));
    }
  ShowGold();
}

void PopupCar::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Exit();
  Activate(CarGarage, false);
  for (const auto& h : _hidden) Activate(h, true);
  _hidden.clear();
}

void PopupCar::ChooseCar(int carId) {
  const CarConfig* row = CarModels::GetConfig(carId);
  // An unknown id leaves the previous selection and its controls as they were.
  if (!row) return;
  _c = *row;
  for (const auto& car : CarList) Activate(car, false);
  if (carId >= 0 && carId < static_cast<int>(CarList.size())) {
    if (!CarList[carId].Get() && MakeDisplayCar) CarList[carId] = MakeDisplayCar(carId);
    Activate(CarList[carId], true);
  }
  if (CarSlot* slot = GetCurrentCarSlot(carId)) slot->Active(true);
  // NumberAds of -1 marks a car that ads cannot unlock; OnClickWatchVideo refuses it as well.
  Activate(ButtonWatchAds, _c.NumberAds != -1);
  PurchaseControls{CarBuyPanel.Get(), EquipPanel.Get(), TxtGold.Get(), TxtNumberAds.Get(), true}
      .Show<CarFamily>(carId);
}

void PopupCar::HideAllActive() { slot_row::HideAllActive(Slots); }
void PopupCar::UnEquipAll() { slot_row::UnEquipAll(Slots); }
CarSlot* PopupCar::GetCurrentCarSlot(int carId) { return slot_row::SlotOf(Slots, carId); }

void PopupCar::ShowEffect() {
  effects::PlayAll(Effects);
  StartRoutine(EffectRoutine());
}

eng::Routine PopupCar::EffectRoutine() {
  co_await eng::Wait(EffectTime);
  effects::HideAll(Effects);
}

void PopupCar::ShowGold() {
  if (eng::ui::Text* t = TxtGameGold.Get())
    t->text = std::to_string(GameModels::GetGameData().Gold);
}

void PopupCar::OnClickBuyGold() {
  const int id = _c.Id;
  if (!Shop::BuyWithGold(id, true)) return;
  Celebrate(id);
  ShowGold();
}

void PopupCar::OnClickWatchVideo() {
  // The callback keeps this id, so the ad counts for the car it was asked for even if _c changes
  // meanwhile.
  const int id = _c.Id;
  if (Shop::IsOwned(id) || Shop::AdsNeeded(id) < 0) return;
  eng::Handle<PopupCar> self(this);
  _reward.Ask(Shop::RewardId(id), this, [self, id] {
    PopupCar* shop = self.Get();
    // For a car that needs 3 ads, the first two return false and ChooseCar only refreshes the
    // label; the third makes it owned and equipped, and Celebrate follows.
    const bool bought = Shop::CountAd(id, true);
    shop->ChooseCar(id);
    if (bought) shop->Celebrate(id);
  });
}

void PopupCar::Celebrate(int carId) {
  if (CarSlot* slot = GetCurrentCarSlot(carId)) slot->Buy();
  else Equipped(carId);
  ShowEffect();
  SoundUtils::Buy();
}

void PopupCar::Equipped(int carId) {
  slot_row::MarkEquipped(Slots, carId);
  SoundUtils::Equip();
  ChooseCar(carId);
  if (GameFlow* flow = GameFlow::Find()) flow->LoadCar(carId);
}

void PopupCar::OnClickEquip() {
  const int id = _c.Id;
  if (!Shop::IsOwned(id)) return;
  CarFamily::Equip(id);
  // ChooseCar does not run here, so the button is hidden by hand.
  Activate(EquipPanel, false);
  slot_row::MarkEquipped(Slots, id);
  if (GameFlow* flow = GameFlow::Find()) flow->LoadCar(id);
  SoundUtils::Equip();
  AdsManager::Instance()->ShowInter();
}

}  // namespace game
