/*
 * Runs the decoration shop around one current slot. Show fills the slots and makes the first one
 * current; selecting or buying then calls CheckDecorBuy, which redraws the selection and the buy
 * controls for that slot. Wear equips an owned decoration and puts it on the spawned car.
 */
#include "game/shops/decor_showroom_ui.h"

#include "game/car/car_decor.h"
#include "game/framework/game_flow.h"
#include "game/popups/handles.h"
#include "game/shops/item_shop.h"
#include "game/shops/purchase_controls.h"
#include "game/shops/slot_row.h"

namespace game {

namespace {
using Shop = ItemShop<DecorFamily>;
}  // namespace

void DecorShowroomUI::Show() {
  Activate(Panel, true);
  VisibleUiList(false);
  const auto& decors = DecorModels::DecorList();
  for (size_t i = 0; i < decors.size() && i < Slots.size(); ++i)
    if (DecorSlot* slot = Slots[i].Get()) slot->Config(decors[i]);
  CurrentDecorSlot = Slots.empty() ? nullptr : Slots[0];
  CheckDecorBuy();
}

void DecorShowroomUI::Hide() {
  Activate(Panel, false);
  VisibleUiList(true);
}

void DecorShowroomUI::VisibleUiList(bool visible) {
  for (const auto& h : UiList) Activate(h, visible);
}

void DecorShowroomUI::CheckDecorBuy() {
  DecorSlot* slot = CurrentDecorSlot.Get();
  if (!slot) return;
  const int id = slot->ItemId();
  slot_row::Select(Slots, id);
  PurchaseControls{DecorBuyPanel.Get(), nullptr, TxtGold.Get(), TxtNumberAds.Get(), false}
      .Show<DecorFamily>(id);
}

void DecorShowroomUI::Select(DecorSlot* slot) {
  CurrentDecorSlot = slot;
  // An owned decoration is worn as soon as it is selected; any other only becomes current.
  if (slot && Shop::IsOwned(slot->ItemId())) Wear(slot->ItemId());
  CheckDecorBuy();
}

void DecorShowroomUI::Wear(int id) {
  // Equip is skipped when the decoration is already equipped, but the marks and the car are still
  // updated.
  if (!Shop::IsEquipped(id)) DecorFamily::Equip(id);
  slot_row::MarkEquipped(Slots, id);
  GameFlow* flow = GameFlow::Find();
  if (eng::Transform* car = flow ? flow->SpawnedCarTransform() : nullptr)
    if (CarDecor* decor = car->gameObject()->GetComponentInChildren<CarDecor>(true)) decor->Add(id);
}

void DecorShowroomUI::OnClickBuyGold() {
  DecorSlot* slot = CurrentDecorSlot.Get();
  if (!slot) return;
  const int id = slot->ItemId();
  if (!Shop::BuyWithGold(id, true)) return;
  slot->Reset();
  CheckDecorBuy();
  Wear(id);
}

void DecorShowroomUI::OnClickWatchAds() {
  DecorSlot* slot = CurrentDecorSlot.Get();
  if (!slot || Shop::IsOwned(slot->ItemId())) return;
  const int id = slot->ItemId();
  // The selection may change before the reward arrives, so the callback keeps the slot and id that
  // were asked for instead of reading CurrentDecorSlot.
  eng::Handle<DecorShowroomUI> self(this);
  eng::Handle<DecorSlot> asked(slot);
  _reward.Ask(Shop::RewardId(id), this, [self, asked, id] {
    const bool bought = Shop::CountAd(id, true);
    if (DecorSlot* s = asked.Get()) s->Reset();
    self->CheckDecorBuy();
    // An ad that does not complete the purchase only refreshes the controls.
    if (bought) self->Wear(id);
  });
}

}  // namespace game
