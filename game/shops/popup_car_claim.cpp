/*
 * Offers one car drawn from CarModels::GetRandomCar for a rewarded ad. Show stores the draw in
 * _car and sets _hasCar; OnClickClaim asks for the ad, and its callback grants and equips the car,
 * loads it and closes the popup.
 */
#include "game/shops/popup_car_claim.h"

#include <random>

#include "game/ads/ads_reward_id.h"
#include "game/framework/game_flow.h"
#include "game/framework/sound_utils.h"
#include "game/save/car_models.h"
#include "game/shops/item_shop.h"

namespace game {

bool PopupCarClaim::HasOffer() { return !CarModels::IsFullCar(); }

void PopupCarClaim::Show() {
  std::vector<CarConfig> list = CarModels::GetRandomCar();
  _hasCar = !list.empty();
  if (!_hasCar) return;
  static std::mt19937 random{std::random_device{}()};
  // Both ends of the distribution are included, so size() - 1 is the last index: 4 cars draw 0 to
  // 3. An empty list would wrap that bound, hence the return above.
  _car = list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random)];
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  if (eng::ui::Image* icon = Icon.Get()) {
    const std::string name = IconName<CarFamily>(_car.Id);
    icon->sprite = Atlas.GetSprite(name).value_or(eng::ui::Sprite{name});
  }
}

void PopupCarClaim::Hide() {
  _reward.Drop();
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

void PopupCarClaim::OnClickClaim() {
  if (!_hasCar || CarModels::IsBuy(_car.Id)) return;
  eng::Handle<PopupCarClaim> self(this);
  const int id = _car.Id;
  _reward.Ask(AdsRewardID::ClaimFreeCar, this, [self, id] {
    ItemShop<CarFamily>::Grant(id, true);
    if (GameFlow* flow = GameFlow::Find()) flow->LoadCar(id);
    SoundUtils::Equip();
    if (game::PopupBase* base = self->PopupBase.Get()) base->Hide();
  });
}

}  // namespace game
