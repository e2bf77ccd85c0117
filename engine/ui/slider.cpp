/*
 * Keeps a value within a range and shows it by setting the anchors of the fill and the handle.
 * Pointer input is turned into a 0..1 position along the area, then into a value, and the value
 * setters all pass through Set, which cleans it, redraws and fires the event. Direction only
 * affects drawing and pointer reading, not the stored value.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

namespace {
bool Horizontal(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Clean(float v) const {
  // Must come before the clamp, whose comparisons are all false for NaN and would let it through.
  if (std::isnan(v)) v = _min;
  // The ends are sorted because the range may run backwards, and std::clamp needs its low bound
  // first.
  v = std::clamp(v, std::min(_min, _max), std::max(_min, _max));
  if (_whole) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clean(v);
  if (v == _value) {
    // Refreshed even for an equal value, since SetRange can shift its place along the track
    // without changing it.
    UpdateVisuals();
    return;
  }
  // Stored before the event fires, so a listener reading value() gets the new one.
  _value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(_value);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::SetRange(float lo, float hi) {
  _min = lo;
  _max = hi;
  Set(_value, true);
}
void Slider::SetWholeNumbers(bool whole) {
  _whole = whole;
  Set(_value, true);
}

float Slider::normalizedValue() const {
  if (_max == _min) return 0;
  // Also works for a backwards range: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}
void Slider::SetNormalizedValue(float n) {
  SetValue(_min + (_max - _min) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool h = Horizontal(direction);
  // A reversed slider fills from the far end: at n = 0.3 the fill spans 0.7 to 1 and the handle
  // sits at 0.7.
  float lo = Reversed(direction) ? 1 - n : 0, hi = Reversed(direction) ? 1 : n;
  if (RectTransform* f = fillRect.Get()) {
    if (h)
      f->SetAnchors(Vector2(lo, 0), Vector2(hi, 1));
    else
      f->SetAnchors(Vector2(0, lo), Vector2(1, hi));
  }
  if (RectTransform* hr = handleRect.Get()) {
    float at = Reversed(direction) ? 1 - n : n;
    if (h)
      hr->SetAnchors(Vector2(at, 0), Vector2(at, 1));
    else
      hr->SetAnchors(Vector2(0, at), Vector2(1, at));
  }
}

// The handle's parent comes first, then the fill's, as their anchors are fractions of that rect;
// pointer positions must be measured in the same one.
RectTransform* Slider::Area() const {
  if (RectTransform* h = handleRect.Get())
    if (RectTransform* p = h->parentRect()) return p;
  if (RectTransform* f = fillRect.Get())
    if (RectTransform* p = f->parentRect()) return p;
  return GetComponent<RectTransform>();
}

void Slider::FollowPointer(const PointerEventData& data) {
  RectTransform* area = Area();
  Vector2 local;
  if (!area || !area->ScreenToLocal(data.position, local)) return;
  // Removes the grip distance stored at the press, so the handle's centre does not jump under the
  // pointer.
  local -= _offset;
  Rect r = area->rect();
  bool h = Horizontal(direction);
  float span = h ? r.width : r.height;
  if (span <= 0) return;
  float n = h ? (local.x - r.xMin()) / span : (local.y - r.yMin()) / span;
  if (Reversed(direction)) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (!interactable || data.button != PointerButton::Left) return;
  _offset = Vector2(0, 0);
  // Pressing the handle itself keeps it where it is instead of jumping to the finger.
  RectTransform* hr = handleRect.Get();
  RectTransform* area = Area();
  // A press on the handle only records the grip; the value waits for a drag.
  if (hr && area && hr->ContainsScreenPoint(data.position)) {
    Vector2 p, c;
    if (area->ScreenToLocal(data.position, p) && area->ScreenToLocal(hr->ScreenCenter(), c))
      _offset = p - c;
    return;
  }
  FollowPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  // Without the threshold, small drags move the handle at once.
  data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
  if (!interactable || data.button != PointerButton::Left) return;
  FollowPointer(data);
}

}  // namespace eng::ui
