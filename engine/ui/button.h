// Button: a click target that tints its graphic while pressed or disabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class Graphic;

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerExitHandler,
               public IPointerEnterHandler {
  ENG_COMPONENT(Button)
 public:
  Button() = default;
  Button(const Button&) = default;

  UiEvent<> onClick;
  bool interactable = true;
  Vector4 normalColor{1, 1, 1, 1};
  Vector4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vector4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// The graphic tinted; the first Graphic of the object when empty.
  Handle<Graphic> targetGraphic;

  bool isPressed() const { return _pressed; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ApplyTint();
  bool _pressed = false;
  bool _inside = false;
};

}  // namespace eng::ui
