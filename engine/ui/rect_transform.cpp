/*
 * Works out a rect from anchors, pivot, size delta and the parent's size, and keeps the
 * Transform's local position and the anchored position in step. Sizes are derived on each call by
 * walking up the parents. SyncIn remembers the last position and anchor reference it used, which
 * lets it tell an outside move from a parent's resize. The setters that touch anchors or position
 * therefore sync both before and after the change.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace eng::ui {

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 parentSize(0, 0);
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  return RectIn(parentSize);
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
  // Anchors 0 to 1 in a parent 200 wide with a sizeDelta of -20 give a width of 180, and a pivot
  // of 0.5 puts the left edge at -90. Where both anchors coincide the parent's size drops out.
  Vector2 s = (anchorMax - anchorMin) * parentSize + sizeDelta;
  return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(Vector2 size) {
  Vector2 parentSize(0, 0);
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

Vector2 RectTransform::AnchorReference(const Rect* pr) const {
  if (!pr) return Vector2(0, 0);
  // The pivot chooses the point between the two anchors: with anchors 0 and 1 and pivot 0.5 it is
  // the middle of the parent.
  Vector2 a = anchorMin + (anchorMax - anchorMin) * pivot;
  return pr->min() + a * pr->size();
}

void RectTransform::Sync() {
  RectTransform* p = parentRect();
  Rect pr = p ? p->rect() : Rect{};
  SyncIn(p ? &pr : nullptr);
}

void RectTransform::SyncIn(const Rect* parentRect) {
  Transform* t = transform();
  Vector3 local = t->localPosition();
  Vector2 local2(local.x, local.y);
  Vector2 ref = AnchorReference(parentRect);
  if (!_synced) {
    // A fresh element sits at its anchors unless it was placed before it got its rect.
    _synced = true;
    _anchored = local2 == Vector2(0, 0) ? Vector2(0, 0) : local2 - ref;
  } else if (local2 != _lastLocal) {
    // Measured from the old reference, since the move was made against it. With an old reference
    // of 50, a move to 70 gives 20; if the reference is now 80, the element lands on 100.
    _anchored = local2 - _lastRef;  // someone moved the Transform (a tween, code)
  }
  _lastRef = ref;
  Vector2 want = ref + _anchored;
  if (want != local2) t->SetLocalPosition(Vector3(want.x, want.y, local.z));
  // Remembered so that the write above is not taken for an outside move at the next sync.
  _lastLocal = want;
}

Vector2 RectTransform::anchoredPosition() {
  Sync();
  return _anchored;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  // Takes in any pending move of the Transform first; otherwise the second sync would find it and
  // overwrite p.
  Sync();
  _anchored = p;
  Sync();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  anchorMin = min;
  anchorMax = max;
  Sync();
}

void RectTransform::Stretch() {
  Sync();
  anchorMin = Vector2(0, 0);
  anchorMax = Vector2(1, 1);
  sizeDelta = Vector2(0, 0);
  _anchored = Vector2(0, 0);
  Sync();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  const Transform* t = transform();
  out[0] = t->TransformPoint(Vector3(r.xMin(), r.yMin(), 0));
  out[1] = t->TransformPoint(Vector3(r.xMin(), r.yMax(), 0));
  out[2] = t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0));
  out[3] = t->TransformPoint(Vector3(r.xMax(), r.yMin(), 0));
}

Rect RectTransform::ScreenBounds() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenCenter() const {
  Vector2 c = rect().center();
  Vector3 w = transform()->TransformPoint(Vector3(c.x, c.y, 0));
  return Vector2(w.x, w.y);
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // The rect's plane maps to the screen through the x and y columns; invert that 2D map.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  // A scale of zero on either axis leaves nothing to invert; `local` is not written then.
  if (std::fabs(det) < 1e-8f) return false;
  float px = screen.x - m[3][0], py = screen.y - m[3][1];
  local = Vector2((d * px - b * py) / det, (-c * px + a * py) / det);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace eng::ui
