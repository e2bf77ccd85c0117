// ScrollRect: drags its content inside a viewport, horizontally and/or vertically, with
// inertia and an elastic or clamped edge. Normalized position: 0 = left / bottom edge of the
// content in view, 1 = right / top edge.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  ENG_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  ScrollRect() = default;
  ScrollRect(const ScrollRect&) = default;

  Handle<RectTransform> content;
  /// The visible window; this object's rect when empty.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  /// Fired with the normalized position whenever the content moved.
  UiEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 n);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }
  /// The normalized position (0..1) on one axis (0 x, 1 y) that centres `child` of the content
  /// in the view, clamped to 0..1.
  float NormalizedPositionToCenter(RectTransform* child, int axis);
  /// Scrolls so that `child` is centred on the enabled axes (clamped to the ends).
  void CenterOn(RectTransform* child);

  Vector2 velocity() const { return _velocity; }
  void StopMovement() { _velocity = Vector2(0, 0); }
  bool isDragging() const { return _dragging; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* View();
  Bounds ViewBounds();
  Bounds ContentBounds();  // in the view's units, grown to the view's size around the pivot
  Vector2 Offset(Vector2 delta);
  void MoveContent(Vector2 viewDelta);  // in view units
  void SetAxis(int axis, float v);
  bool ViewPoint(Vector2 screen, Vector2& local);

  bool _dragging = false;
  Vector2 _pointerStart{0, 0};
  Vector2 _contentStart{0, 0};  // content's min corner in view units at drag start
  Vector2 _velocity{0, 0};
  Vector2 _prevMin{0, 0};
  bool _hasPrev = false;
};

}  // namespace eng::ui
