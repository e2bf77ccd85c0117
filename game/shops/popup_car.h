// PopupCar: the car shop. A row of the 25 cars slides in from below over a garage where the
// selected car turns on a stand; the selected car can be bought with gold, unlocked by a
// rewarded ad, or equipped. Buying or unlocking equips it and swaps the car at the start line.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"
#include "game/popups/reward_request.h"
#include "game/save/car_config.h"
#include "game/shops/car_slot.h"

namespace game {

class PopupCar : public Tamsel::SingletonGame<PopupCar> {
  ENG_COMPONENT(PopupCar)
 public:
  static constexpr float RowStartY = -630;    // local Y the slot row slides in from
  static constexpr float SlideTime = 0.5f;    // seconds of the slide-in
  static constexpr float ScrollDelay = 0.1f;  // seconds before the row centres the equipped car
  static constexpr float EffectTime = 1.5f;   // seconds the purchase effects stay out

  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::Transform> Content;            // the slot row's container
  eng::Handle<eng::GameObject> CarGarage;         // the 3D garage behind the shop
  eng::Handle<eng::ui::ScrollRect> Scroll;        // scrolls the slot row
  eng::AnimationCurve Curve = eng::AnimationCurve::EaseInOut();  // ease of the slide-in
  eng::Handle<eng::ui::Text> TxtGameGold;         // the gold balance
  std::vector<eng::Handle<CarSlot>> Slots;        // slot i shows car i
  std::vector<eng::Handle<eng::GameObject>> HideList;  // interface hidden while open
  eng::Handle<eng::ui::Text> TxtGold;             // the selected car's price
  eng::Handle<eng::ui::Text> TxtNumberAds;        // "UNLOCK" or the ad progress
  eng::Handle<eng::GameObject> ButtonWatchAds;
  eng::Handle<eng::GameObject> CarBuyPanel;       // price button and ad button
  eng::Handle<eng::GameObject> EquipPanel;        // the equip button
  std::vector<eng::Handle<eng::ParticleSystem>> Effects;  // purchase celebration
  std::vector<eng::Handle<eng::GameObject>> CarList;      // garage display cars by car id
  /// Builds the display car of a car id on the garage's turntable. Display cars are built
  /// when first chosen, so a run that never opens the shop reads no car model for it.
  std::function<eng::GameObject*(int carId)> MakeDisplayCar;

  void Show();
  void Hide();
  /// Selects car `carId`: its display car and the buy or equip controls.
  void ChooseCar(int carId);
  void HideAllActive();
  void UnEquipAll();
  CarSlot* GetCurrentCarSlot(int carId);
  /// Plays the purchase effects and puts them away after EffectTime.
  void ShowEffect();
  /// The selected car's id.
  int SelectedCarId() const { return _c.Id; }

  void OnClickBuyGold();
  void OnClickWatchVideo();
  void OnClickEquip();
  /// Car `carId` became the equipped car: marks, controls, the car at the start line.
  void Equipped(int carId);

 private:
  eng::Routine ScrollRoutine();
  eng::Routine EffectRoutine();
  void ShowGold();
  void Celebrate(int carId);

  CarConfig _c;
  RewardRequest _reward;
  std::vector<eng::Handle<eng::GameObject>> _hidden;  // the objects of HideList Show hid
};

}  // namespace game
