// ButtonGiftUI: the menu's gift button, shown while a car offer exists. It opens the
// level-unlock offer when there is one, otherwise the random-car offer, so an offer is never
// lost by leaving a screen and nothing opens once every car is owned.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class ButtonGiftUI : public Tamsel::MonoBase {
  ENG_COMPONENT(ButtonGiftUI)
 public:
  ButtonGiftUI() = default;
  ButtonGiftUI(const ButtonGiftUI& o) : MonoBase(o), Button(o.Button) {}

  eng::Handle<eng::GameObject> Button;  // shown while an offer exists

  /// Some offer exists.
  static bool HasOffer();
  void OnClickGift();
  void Update() override;
};

}  // namespace game
