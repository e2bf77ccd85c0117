// PopupCarClaim: the random-car offer, one car not owned, picked at random, for one rewarded
// ad. It never opens when every car is owned. Opened from the menu's gift button when there is
// no level-unlock offer.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"
#include "game/popups/reward_request.h"
#include "game/save/car_config.h"

namespace game {

class PopupCarClaim : public Tamsel::SingletonGame<PopupCarClaim> {
  ENG_COMPONENT(PopupCarClaim)
 public:
  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::ui::Image> Icon;  // the offered car's icon
  eng::ui::SpriteAtlas Atlas;        // "car_" + id

  /// Some car is not owned.
  static bool HasOffer();
  /// Opens with a random car not owned; does nothing when every car is owned.
  void Show();
  void Hide();
  /// Asks for the ad that gives the offered car.
  void OnClickClaim();

  int OfferedCarId() const { return _hasCar ? _car.Id : -1; }

 private:
  CarConfig _car;
  bool _hasCar = false;
  RewardRequest _reward;
};

}  // namespace game
