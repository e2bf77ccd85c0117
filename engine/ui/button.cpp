/*
 * Keeps two flags, pressed and inside, from pointer events and derives the graphic's tint from
 * them, while a left click on an enabled, interactable button invokes onClick.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

void Button::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  _pressed = true;
  _inside = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
  _inside = true;
  ApplyTint();
}
void Button::OnPointerExit(PointerEventData&) {
  _inside = false;
  ApplyTint();
}

void Button::OnDisable() {
  _pressed = false;
  ApplyTint();
}

// Recomputed every frame because interactable, the colours and targetGraphic are public fields
// that can change without any event reaching the button.
void Button::LateUpdate() {
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) g = GetComponent<Graphic>();
  if (!g) return;
  g->tint = !interactable ? disabledColor : (_pressed && _inside) ? pressedColor : normalColor;
}

}  // namespace eng::ui
