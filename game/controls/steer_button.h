// SteerButton: a left or right steer button whose value ramps up while pressed (to 1 in 1 s)
// and down faster when released (1 to 0 in 0.4 s).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace game {

class SteerButton : public eng::Behaviour,
                    public eng::ui::IPointerDownHandler,
                    public eng::ui::IPointerUpHandler,
                    public eng::ui::IPointerExitHandler {
  ENG_COMPONENT(SteerButton)
 public:
  static constexpr float ReleaseRate = 2.5f;  // falling speed relative to rising

  float inputValue = 0;  // 0..1
  bool buttonPressed = false;

  /// One frame of the ramp: up by `dt` while pressed, down ReleaseRate times faster after.
  static float Ramp(float value, bool pressed, float dt, float sensitivity = 1);

  void Init() { _inputSensitivity = 1; }

  void OnEnable() override { Init(); }
  void Update() override;
  void OnPointerDown(eng::ui::PointerEventData&) override { buttonPressed = true; }
  void OnPointerUp(eng::ui::PointerEventData&) override { buttonPressed = false; }
  void OnPointerExit(eng::ui::PointerEventData&) override { buttonPressed = false; }

 private:
  float _inputSensitivity = 1;
};

}  // namespace game
