/*
 * Runs the steering-wheel shop. Show slides the row in and Init fills the slots and selects the
 * equipped wheel. Choose copies the selected row into _c, which the gold, ad and equip handlers
 * read. Once the record names a new wheel, the slot marks, the controls and the driving control
 * are brought in line with it.
 */
#include "game/shops/popup_steering_wheel.h"

#include "engine/tween/tween.h"
#include "game/ads/ads_manager.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/framework/sound_utils.h"
#include "game/shops/item_shop.h"
#include "game/shops/purchase_controls.h"
#include "game/shops/slot_row.h"

namespace game {

namespace {
using Shop = ItemShop<SteeringFamily>;

/// The driving control shows the equipped wheel; a scene without one has nothing to change.
void ChangeDrivingWheel() {
  if (auto* control = eng::FindObjectOfType<ControllerSteerWheel>(true)) control->Change();
}
}  // namespace

void PopupSteeringWheel::Show() {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  SoundUtils::PopupShow();
  if (eng::Transform* row = Content.Get()) {
    eng::Tweens::Kill(row);
    row->SetLocalPosition({0, RowStartY, 0});
    // The row rises from -968 to -344, 624 units in half a second.
    eng::Tweens::LocalMoveY(row, RowY, SlideTime).SetEase(Curve);
  }
  Init();
}

void PopupSteeringWheel::Init() {
  const auto& wheels = SteeringModels::SteeringList();
  for (size_t i = 0; i < wheels.size() && i < Slots.size(); ++i)
    if (SteeringSlot* slot = Slots[i].Get()) slot->Config(wheels[i]);
  // Choose only adds a highlight, so those of the last selection are cleared before it.
  HideAllActive();
  Choose(SteeringFamily::Equipped());
}

void PopupSteeringWheel::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Exit();
}

void PopupSteeringWheel::Choose(int sId) {
  const SteeringConfig* row = SteeringModels::GetConfig(sId);
  if (!row) return;
  _c = *row;
  if (eng::ui::Image* icon = Icon.Get()) {
    const std::string name = IconName<SteeringFamily>(sId);
    // If the atlas lacks the icon, the sprite still carries its name.
    icon->sprite = Atlas.GetSprite(name).value_or(eng::ui::Sprite{name});
  }
  if (SteeringSlot* slot = GetCurrentSteeringSlot(sId)) slot->Active(true);
  PurchaseControls{GroupBuy.Get(), ButtonEquip.Get(), TxtGold.Get(), TxtWatchAds.Get(), true}
      .Show<SteeringFamily>(sId);
}

void PopupSteeringWheel::HideAllActive() { slot_row::HideAllActive(Slots); }
void PopupSteeringWheel::UnEquipAll() { slot_row::UnEquipAll(Slots); }
SteeringSlot* PopupSteeringWheel::GetCurrentSteeringSlot(int sId) {
  return slot_row::SlotOf(Slots, sId);
}

void PopupSteeringWheel::OnClickBuyGold() {
  const int id = _c.Id;
  if (Shop::BuyWithGold(id, true)) Celebrate(id);
}

void PopupSteeringWheel::OnClickWatchVideo() {
  const int id = _c.Id;
  if (Shop::IsOwned(id)) return;
  eng::Handle<PopupSteeringWheel> self(this);
  _reward.Ask(Shop::RewardId(id), this, [self, id] {
    PopupSteeringWheel* shop = self.Get();
    // False while more ads are needed; Choose runs either way so that the ad progress shown is
    // current.
    const bool bought = Shop::CountAd(id, true);
    shop->Choose(id);
    if (bought) shop->Celebrate(id);
  });
}

void PopupSteeringWheel::Celebrate(int sId) {
  if (SteeringSlot* slot = GetCurrentSteeringSlot(sId)) slot->Buy();
  else Equipped(sId);
  SoundUtils::Buy();
  SoundUtils::Audience();
}

void PopupSteeringWheel::Equipped(int sId) {
  slot_row::MarkEquipped(Slots, sId);
  SoundUtils::Equip();
  // The wheel is owned and equipped by now, so Choose leaves both the buy group and the equip
  // button hidden.
  Choose(sId);
  ChangeDrivingWheel();
}

void PopupSteeringWheel::OnClickEquip() {
  const int id = _c.Id;
  if (!Shop::IsOwned(id)) return;
  // The record must change first: ChangeDrivingWheel passes no id, and the control shows whichever
  // wheel is equipped.
  SteeringFamily::Equip(id);
  if (eng::GameObject* b = ButtonEquip.Get()) b->SetActive(false);
  slot_row::MarkEquipped(Slots, id);
  ChangeDrivingWheel();
  SoundUtils::Equip();
  AdsManager::Instance()->ShowInter();
}

}  // namespace game
