// PopupClaimCar: the level-unlock offer, the car whose required level is the highest unlocked
// level. Car 1 costs one rewarded ad, any other car two in a row; after the first of the two
// the popup asks only for the second, so an ad already watched is never asked again. Opened
// from the menu's gift button while an offer exists.
#pragma once

#include <vector>

#include "engine/render/particle_system.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"
#include "game/popups/reward_request.h"
#include "game/save/car_config.h"

namespace game {

class PopupClaimCar : public Tamsel::SingletonGame<PopupClaimCar> {
  ENG_COMPONENT(PopupClaimCar)
 public:
  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::GameObject> Touch;            // closes the popup after a claim
  eng::Handle<eng::GameObject> ButtonClaim;      // two ads
  eng::Handle<eng::GameObject> ButtonLoseIt;     // closes without the car
  eng::Handle<eng::GameObject> ButtonClaimFree;  // one ad
  std::vector<eng::Handle<eng::GameObject>> CarList;  // display car k at index k - 1
  std::vector<eng::Handle<eng::ParticleSystem>> Effects;

  /// The car offered at the highest unlocked level; null when none (every such car owned).
  static const CarConfig* Offer();
  /// Opens with the offer; does nothing when there is none.
  void Show();
  /// Asks for the ad that gives the car.
  void Claim();
  void OnClickClaim();
  void OnClickClaimFree() { Claim(); }
  /// Closes the popup; the offer stays for another time.
  void OnClickLoseIt();
  /// After a claim: closes the popup.
  void OnClickTouch();

  int OfferedCarId() const { return _hasCar ? _c.Id : -1; }

 private:
  void Claimed();
  CarConfig _c;
  bool _hasCar = false;
  RewardRequest _reward;
};

}  // namespace game
