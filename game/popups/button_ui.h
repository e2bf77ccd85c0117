// ButtonUI: press feedback of a button: a click sound and a changed scale while held.
#pragma once

#include "engine/ui/pointer_events.h"
#include "game/framework/mono_base.h"

namespace game {

class ButtonUI : public Tamsel::MonoBase,
                 public eng::ui::IPointerDownHandler,
                 public eng::ui::IPointerUpHandler {
  ENG_COMPONENT(ButtonUI)
 public:
  eng::Vector3 Scale{0.92f};  // local scale while pressed
  bool NoSound = false;       // no click sound

  void Awake() override;
  void OnPointerDown(eng::ui::PointerEventData& data) override;
  void OnPointerUp(eng::ui::PointerEventData& data) override;
  void OnDisable() override;

 private:
  eng::Vector3 _currentScale{1};  // the normal local scale, taken when created
  eng::Transform* _rect = nullptr;
};

}  // namespace game
