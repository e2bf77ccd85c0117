// ButtonCarUI: the car shop's button, with a notice badge once a level has been won.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class ButtonCarUI : public Tamsel::MonoBase {
  ENG_COMPONENT(ButtonCarUI)
 public:
  ButtonCarUI() = default;
  ButtonCarUI(const ButtonCarUI& o) : MonoBase(o), Notify(o.Notify) {}

  eng::Handle<eng::GameObject> Notify;  // the badge

  void Start() override;
};

}  // namespace game
