/*
 * Sizes a canvas's rect so that reference units scaled by one factor fill the window, and
 * registers the canvas while it is enabled.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/detail/ui_registry.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// Blends the two ratios as powers of two, so doubling and halving cancel out: with 1920x1080 and
// match 0.5, a 3840x540 window gives w = 1, h = -1 and a factor of 1.
float Canvas::scaleFactor() const {
  Vector2 s = Screen::size();
  float w = std::log2(s.x / std::max(1.0f, referenceResolution.x));
  float h = std::log2(s.y / std::max(1.0f, referenceResolution.y));
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::pow(2.0f, w + (h - w) * m);
}

void Canvas::Fit() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  float k = scaleFactor();
  Vector2 s = Screen::size();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 0.5f);
  rt->sizeDelta = s / k;
  Transform* t = transform();
  // Fit runs every interface walk: an unchanged canvas must not mark its whole tree moved.
  if (!t->parent()) {
    const Vector3 position(s.x * 0.5f, s.y * 0.5f, 0);
    const Vector3 scale(k, k, 1);
    if (t->localPosition() != position) t->SetLocalPosition(position);
    if (t->localRotation() != Identity()) t->SetLocalRotation(Identity());
    if (t->localScale() != scale) t->SetLocalScale(scale);
  }
  rt->Sync();
}

void Canvas::OnEnable() {
  detail::RegisterCanvas(this);
}
void Canvas::OnDisable() {
  detail::UnregisterCanvas(this);
}

}  // namespace eng::ui
