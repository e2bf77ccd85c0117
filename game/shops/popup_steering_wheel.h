// PopupSteeringWheel: the steering-wheel shop. A row of the five wheels and a large icon of the
// selected one, which can be bought with gold, unlocked by a rewarded ad, or equipped. The
// driving control shows the newly equipped wheel at once.
#pragma once

#include <vector>

#include "engine/tween/animation_curve.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"
#include "game/popups/reward_request.h"
#include "game/save/steering_config.h"
#include "game/shops/steering_slot.h"

namespace game {

class PopupSteeringWheel : public Tamsel::SingletonGame<PopupSteeringWheel> {
  ENG_COMPONENT(PopupSteeringWheel)
 public:
  static constexpr float RowStartY = -968;  // local Y the slot row slides in from
  static constexpr float RowY = -344;       // local Y it comes to rest at
  static constexpr float SlideTime = 0.5f;  // seconds of the slide-in

  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::ui::Image> Icon;         // large icon of the selected wheel
  eng::Handle<eng::GameObject> GroupBuy;    // price button and ad button
  eng::Handle<eng::GameObject> ButtonEquip;
  eng::Handle<eng::ui::Text> TxtGold;       // the selected wheel's price
  eng::Handle<eng::ui::Text> TxtWatchAds;   // "UNLOCK" or the ad progress
  eng::Handle<eng::Transform> Content;      // the slot row's container
  eng::ui::SpriteAtlas Atlas;               // the wheel icons
  eng::AnimationCurve Curve = eng::AnimationCurve::EaseInOut();  // ease of the slide-in
  std::vector<eng::Handle<SteeringSlot>> Slots;  // slot i shows wheel i

  void Show();
  /// Configures the slots and selects the equipped wheel.
  void Init();
  void Hide();
  /// Selects wheel `sId`: its icon and the buy or equip controls.
  void Choose(int sId);
  void HideAllActive();
  void UnEquipAll();
  SteeringSlot* GetCurrentSteeringSlot(int sId);
  int SelectedId() const { return _c.Id; }

  void OnClickBuyGold();
  void OnClickWatchVideo();
  void OnClickEquip();
  /// Wheel `sId` became the equipped wheel: marks, controls and the driving control.
  void Equipped(int sId);

 private:
  void Celebrate(int sId);
  SteeringConfig _c;
  RewardRequest _reward;
};

}  // namespace game
