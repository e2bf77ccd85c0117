// Slider: a value between minValue and maxValue (or whole numbers), set by pressing or
// dragging along its rect, with a value-changed event.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class RectTransform;

class Slider : public Behaviour,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
  ENG_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Slider() = default;
  Slider(const Slider&) = default;

  /// Stretched from the start to the value (anchors are set); optional.
  Handle<RectTransform> fillRect;
  /// Placed at the value (anchors are set); its parent is the area pointers move along.
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  bool interactable = true;
  /// Fired with the new value whenever it changes (not by SetValueWithoutNotify).
  UiEvent<float> onValueChanged;

  float minValue() const { return _min; }
  float maxValue() const { return _max; }
  bool wholeNumbers() const { return _whole; }
  /// Re-clamps the value; a change of value fires onValueChanged.
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool whole);

  float value() const { return _value; }
  /// Clamped to the range, rounded for whole numbers; fires onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override { UpdateVisuals(); }

  void UpdateVisuals();

 private:
  float Clean(float v) const;
  void Set(float v, bool notify);
  void FollowPointer(const PointerEventData& data);
  RectTransform* Area() const;
  float _min = 0, _max = 1, _value = 0;
  bool _whole = false;
  Vector2 _offset{0, 0};  // pointer to handle centre when pressed on the handle
};

}  // namespace eng::ui
