/*
 * Scrolls by moving the content's anchored position, while all limits and speeds are worked out in
 * the view's units. ContentBounds brings the content's corners into those units, Offset tells how
 * far a move would leave an edge short, and MoveContent converts the final step back for the
 * content's parent. Dragging places the content from where the drag began; LateUpdate measures its
 * speed meanwhile, then uses that speed for inertia or the spring once the drag ends.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace eng::ui {

namespace {
// Resistance past an edge: the result grows ever more slowly and approaches viewSize. Pulling 100
// over in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5, with the sign of `over`.
float Rubber(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::ViewPoint(Vector2 screen, Vector2& local) {
  RectTransform* v = View();
  return v && v->ScreenToLocal(screen, local);
}

ScrollRect::Bounds ScrollRect::ViewBounds() {
  RectTransform* v = View();
  if (!v) return {};
  Rect r = v->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return ViewBounds();
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // Going through world space accounts for any scale or rotation between content and view.
  Matrix4x4 toView = v->transform()->worldToLocalMatrix();
  Bounds b{Vector2(INFINITY, INFINITY), Vector2(-INFINITY, -INFINITY)};
  for (auto& w : corners) {
    Vector3 p = MultiplyPoint3x4(toView, w);
    b.min = glm::min(b.min, Vector2(p.x, p.y));
    b.max = glm::max(b.max, Vector2(p.x, p.y));
  }
  // Content smaller than the view stays on its pivot's side.
  Bounds view = ViewBounds();
  for (int a = 0; a < 2; ++a) {
    float extra = view.size()[a] - b.size()[a];
    // A view 300 high with content 200 high and pivot y 1 lowers min by 100 and leaves max alone,
    // so the content rests against the top. The bounds thus never end up smaller than the view,
    // beyond rounding.
    if (extra > 0) {
      b.min[a] -= extra * c->pivot[a];
      b.max[a] += extra * (1 - c->pivot[a]);
    }
  }
  return b;
}

// Returns the correction to add to `delta` so that no gap shows at an edge. With the view at
// 0..100 and content at -50..150, a delta of 70 puts its low edge at 20, so the result is -20.
// Axes that don't scroll give 0.
Vector2 ScrollRect::Offset(Vector2 delta) {
  Vector2 off(0, 0);
  if (movementType == MovementType::Unrestricted) return off;
  Bounds v = ViewBounds(), c = ContentBounds();
  bool axis[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axis[a]) continue;
    float lo = c.min[a] + delta[a], hi = c.max[a] + delta[a];
    if (lo > v.min[a])
      off[a] = v.min[a] - lo;
    else if (hi < v.max[a])
      off[a] = v.max[a] - hi;
  }
  return off;
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v || viewDelta == Vector2(0, 0)) return;
  Transform* parent = c->transform()->parent();
  // The anchored position is in the content's parent's units, which may be scaled differently from
  // the view, hence the way through world space.
  Vector3 worldDelta = v->transform()->TransformVector(Vector3(viewDelta, 0));
  Vector3 local = parent ? parent->InverseTransformVector(worldDelta) : worldDelta;
  c->SetAnchoredPosition(c->anchoredPosition() + Vector2(local.x, local.y));
}

Vector2 ScrollRect::normalizedPosition() {
  Bounds v = ViewBounds(), c = ContentBounds();
  Vector2 n(0, 0);
  for (int a = 0; a < 2; ++a) {
    float room = c.size()[a] - v.size()[a];
    // With no room to scroll the division below would blow up, so the answer is one of the two
    // ends.
    if (room <= 1e-4f)
      n[a] = v.min[a] > c.min[a] + 1e-4f ? 1.0f : 0.0f;
    else
      n[a] = (v.min[a] - c.min[a]) / room;
  }
  return n;
}

void ScrollRect::SetAxis(int axis, float value) {
  Bounds v = ViewBounds(), c = ContentBounds();
  float room = c.size()[axis] - v.size()[axis];
  // The inverse of normalizedPosition: with the view's min at 0 and a room of 200, a value of 0.25
  // puts the content's min at -50. The value is not clamped here.
  float wantMin = v.min[axis] - value * room;
  Vector2 d(0, 0);
  d[axis] = wantMin - c.min[axis];
  if (std::fabs(d[axis]) < 1e-5f) return;
  MoveContent(d);
  _velocity[axis] = 0;
  onValueChanged.Invoke(normalizedPosition());
}

// Each axis that moves fires onValueChanged itself, so one call can fire it twice.
void ScrollRect::SetNormalizedPosition(Vector2 n) {
  SetAxis(0, n.x);
  SetAxis(1, n.y);
}

float ScrollRect::NormalizedPositionToCenter(RectTransform* child, int axis) {
  if (!child || axis < 0 || axis > 1) return 0;
  Bounds v = ViewBounds(), c = ContentBounds();
  RectTransform* view = View();
  Vector2 centre = child->ScreenCenter();
  Vector3 p = view->transform()->InverseTransformPoint(Vector3(centre, 0));
  float fromMin = (axis == 0 ? p.x : p.y) - c.min[axis];
  float room = c.size()[axis] - v.size()[axis];
  if (room <= 1e-4f) return 0;
  // Half the view is taken off to bring the child to the middle, not the edge: a child 250 from
  // the content's min, in a view of 200 with a room of 400, gives 150 / 400 = 0.375.
  return std::clamp((fromMin - v.size()[axis] * 0.5f) / room, 0.0f, 1.0f);
}

void ScrollRect::CenterOn(RectTransform* child) {
  if (!child) return;
  float x = NormalizedPositionToCenter(child, 0), y = NormalizedPositionToCenter(child, 1);
  if (horizontal) SetAxis(0, x);
  if (vertical) SetAxis(1, y);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  _velocity = Vector2(0, 0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled()) return;
  if (!ViewPoint(data.position, _pointerStart)) return;
  _contentStart = ContentBounds().min;
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!_dragging || data.button != PointerButton::Left) return;
  Vector2 local;
  if (!ViewPoint(data.position, local)) return;
  Vector2 delta = local - _pointerStart;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // Worked out from the drag's start rather than added up per event, so travel held back at an
  // edge is not lost track of when the pointer returns.
  Vector2 wantMin = _contentStart + delta;
  Vector2 move = wantMin - ContentBounds().min;
  Vector2 off = Offset(move);
  move += off;
  if (movementType == MovementType::Elastic) {
    Bounds v = ViewBounds();
    // `move` now stops at the edge; taking off the rubber lets it go past by the reduced amount.
    // An `off` of -100 in a view of 100 leaves it about 35.5 beyond.
    for (int a = 0; a < 2; ++a)
      if (off[a] != 0) move[a] -= Rubber(off[a], v.size()[a]);
  }
  MoveContent(move);
  if (move != Vector2(0, 0)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  _dragging = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = Vector2(0, 0);
  // Forgets the stored corner, so a jump made while disabled is not read as speed.
  _hasPrev = false;
}

void ScrollRect::LateUpdate() {
  if (!content.Get()) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 min = ContentBounds().min;
  if (!_dragging && dt > 0) {
    Vector2 off = Offset(Vector2(0, 0));
    Vector2 move(0, 0);
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && off[a] != 0) {
        // Spring back to the edge over about `elasticity` seconds.
        float speed = _velocity[a];
        float target = min[a] + off[a];
        float now = SmoothDamp(min[a], target, speed, elasticity, dt);
        // Snaps over the last half unit, so the spring comes to rest instead of creeping and
        // firing events.
        if (std::fabs(now - target) < 0.5f) {
          now = target;
          speed = 0;
        }
        _velocity[a] = speed;
        move[a] = now - min[a];
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at a rate of 0.135, a speed of
        // 1000 is 135 after one second, however many frames that took.
        _velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(_velocity[a]) < 1) _velocity[a] = 0;
        move[a] = _velocity[a] * dt;
      } else {
        _velocity[a] = 0;
      }
    }
    if (!horizontal) move.x = 0;
    if (!vertical) move.y = 0;
    if (movementType == MovementType::Clamped) move += Offset(move);
    if (move != Vector2(0, 0)) {
      MoveContent(move);
      onValueChanged.Invoke(normalizedPosition());
    }
  }
  Vector2 after = ContentBounds().min;
  if (_dragging && inertia && dt > 0 && _hasPrev) {
    Vector2 v = (after - _prevMin) / dt;
    // Smooths the speed over several frames, so one uneven frame does not decide the throw. A
    // frame of 0.016 s closes 16% of the gap; from 0.1 s up the new speed is taken whole.
    _velocity = _velocity + (v - _velocity) * std::min(1.0f, dt * 10);
  }
  _prevMin = after;
  _hasPrev = true;
}

}  // namespace eng::ui
