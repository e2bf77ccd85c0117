// PopupFreeCar: follows every win. Its bar fills a third per won level toward the next car of
// the free-car cycle; a full bar offers that car for one rewarded ad, and "NO, THANKS" shows
// a while later. Leaving it starts the next level.
#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"
#include "game/popups/reward_request.h"
#include "game/save/car_config.h"

namespace game {

class PopupFreeCar : public Tamsel::SingletonGame<PopupFreeCar> {
  ENG_COMPONENT(PopupFreeCar)
 public:
  static constexpr int LevelsPerCar = 3;       // wins that fill the bar
  static constexpr float FillDelay = 0.5f;     // seconds before the bar fills
  static constexpr float FillTime = 2;         // seconds the bar takes to fill
  static constexpr float NoThanksDelay = 4;    // seconds a full bar waits before "NO, THANKS"
  static constexpr const char* TouchText = "TOUCH TO CONTINUE";
  static constexpr const char* NoThanksText = "NO, THANKS";

  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::GameObject> ButtonClaim;  // claim by ad, once the bar is full
  eng::Handle<eng::GameObject> ButtonTouch;  // continue; its label is TxtTouch
  eng::Handle<eng::Transform> Bar;           // the bar's fill (local X scale 0..1); its parent is the bar
  eng::Handle<eng::ui::Text> TxtLevel;       // the counter and "/3"
  eng::Handle<eng::ui::Text> TxtTouch;
  std::vector<eng::Handle<eng::GameObject>> CarList;  // display car k at index k - 1 (k 1..15)
  std::vector<eng::Handle<eng::ParticleSystem>> EffectList;  // claim celebration

  /// Counts this win and opens with the bar filling up to it; with no car left to offer it
  /// starts the next level at once.
  void Show();
  void Hide();
  /// Asks for the rewarded ad that gives the offered car.
  void OnClickClaim();
  /// Starts the next level (level 60 plays again).
  void OnClickTouch();

  /// The offered car's id; -1 before Show or when none is left.
  int OfferedCarId() const { return _hasCar ? _c.Id : -1; }

 private:
  eng::Routine NoThanksRoutine();
  void BarFilled(float ratio);
  void Claimed();

  int _maxLevel = 0;
  CarConfig _c;
  bool _hasCar = false;
  bool _isLeaving = false;
  RewardRequest _reward;
};

}  // namespace game
