// RectTransform: the interface layout of an object, beside its Transform.
//
// The Transform's local position is the pivot's place relative to the parent's pivot, in the
// parent's units; the anchored position is the same point measured from the anchor reference
// (the anchors' point in the parent's rect). Both can be written: tweens move the local
// position, layout code sets anchors and anchored positions, and a parent that changes size
// (a window resize) moves children so their anchored positions stay. World units of a canvas
// are screen pixels, origin bottom-left, y up.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
};

class RectTransform final : public Component {
  ENG_COMPONENT(RectTransform)
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's rect
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};    // 0..1 of this rect; the Transform's origin
  Vector2 sizeDelta{100, 100};  // size minus the anchors' span

  Vector2 anchoredPosition();
  void SetAnchoredPosition(Vector2 p);
  void SetAnchors(Vector2 min, Vector2 max);
  /// Fills the parent: anchors 0..1, no size delta, anchored position 0.
  void Stretch();
  /// The rect in local units, relative to the pivot.
  Rect rect() const;
  /// The same for a parent rect of `parentSize`, when the caller knows it.
  Rect RectIn(Vector2 parentSize) const;
  Vector2 size() const { return rect().size(); }
  /// Sets sizeDelta so the rect has this size with the current anchors.
  void SetSize(Vector2 size);
  RectTransform* parentRect() const;

  /// Corners in world (screen) units: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  /// Axis-aligned screen bounds of the world corners.
  Rect ScreenBounds() const;
  /// World (screen) point of the rect's centre.
  Vector2 ScreenCenter() const;
  /// Screen point inside the (possibly rotated or scaled) rect; false for a collapsed scale.
  bool ContainsScreenPoint(Vector2 screen) const;
  /// Screen point to this rect's local units (relative to the pivot); false when collapsed.
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;

  /// Brings the Transform and the anchored position in line with the parent's current size.
  /// The interface calls it every frame, parents first; getters call it too.
  void Sync();
  /// Sync when the parent's rect is known (null: the parent has none): the interface walk
  /// goes parents first and passes it down instead of walking up again.
  void SyncIn(const Rect* parentRect);

 private:
  Vector2 AnchorReference(const Rect* parentRect) const;
  bool _synced = false;
  Vector2 _anchored{0, 0};
  Vector2 _lastLocal{0, 0};
  Vector2 _lastRef{0, 0};
};

}  // namespace eng::ui
