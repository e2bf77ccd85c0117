/*
 * Puts two draggable handles at the end of the selected curve and turns a drag into one edit.
 * Place projects the curve's end, and points one metre ahead and to the right of it, onto the
 * screen; LateUpdate positions the handles from that while no drag is running. Begin stores the
 * projected directions and the press point, Drag previews the change against them, and End passes
 * it to the session's Nudge. The curve itself is left alone until that release.
 */
#include "game/editor/editor_handles.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/editor/editor_session.h"
#include "game/scenes/ui_builder.h"
#include "game/track/racetrack_curve.h"

namespace game {

namespace {
using eng::Vector2;
using eng::Vector3;

// Flips y, because the projection counts it from the top while the interface counts from the
// bottom: 100 on a 1080 pixel screen becomes 980. False means the point is not in front of the
// camera, and then `out` must not be used.
bool ToScreen(const eng::Camera& camera, Vector3 world, Vector2& out) {
  const Vector2 size = eng::Screen::size();
  const Vector3 s = camera.WorldToScreenPoint(world, size);
  out = {s.x, size.y - s.y};
  return s.z > 0;
}

float Dot2(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

EditorHandles* EditorHandles::Build(eng::GameObject* canvas) {
  eng::GameObject* root = ui_builder::Stretched(canvas, "EditorHandles");
  auto* handles = root->AddComponent<EditorHandles>();
  struct Spec {
    const char* name;
    const char* label;
    eng::Vector4 color;
    Dragging what;
  } specs[] = {{"HandleLength", "LEN", {1, 0.55f, 0.1f, 1}, Dragging::Length},
               {"HandleTurn", "TURN", {0.85f, 0.3f, 1, 1}, Dragging::Turn}};
  for (const Spec& s : specs) {
    eng::ui::Image* img = eng::ui::CreateImage(root, s.name, {68, 68}, "circle");
    img->color = s.color;
    img->color.a = 0.85f;
    ui_builder::Label(img->gameObject(), "Label", s.label, {68, 40}, 20);
    auto* trigger = img->gameObject()->AddComponent<eng::ui::EventTrigger>();
    // Copied into a local, because the callbacks outlive the specs array.
    const Dragging what = s.what;
    trigger->onPointerDown = [handles, what](eng::ui::PointerEventData& d) {
      // Without a threshold the first pixels of movement already count, which small changes need.
      d.useDragThreshold = false;
      handles->Begin(what, d.position);
    };
    trigger->onDrag = [handles](eng::ui::PointerEventData& d) { handles->Drag(d.position); };
    trigger->onPointerUp = [handles](eng::ui::PointerEventData& d) { handles->End(d.position); };
    (what == Dragging::Length ? handles->LengthHandle : handles->TurnHandle) = img->gameObject();
  }
  eng::ui::Text* preview = ui_builder::Label(root, "TxtHandlePreview", "", {400, 50}, 30);
  preview->gameObject()->SetActive(false);
  handles->TxtPreview = preview;
  return handles;
}

bool EditorHandles::Place(Vector2& lengthAt, Vector2& turnAt, Vector2& alongPerMetre,
                          Vector2& rightPerMetre) {
  EditorSession* session = EditorSession::Instance();
  eng::Camera* camera = eng::Camera::main();
  if (!session || !camera) return false;
  const std::vector<CurvePath>& paths = session->Paths();
  const int i = session->SelectedCurveIndex();
  // Two points are the least that give a direction at the curve's end.
  if (i < 0 || i >= static_cast<int>(paths.size()) || paths[i].Points.size() < 2) return false;
  const std::vector<Vector3>& p = paths[i].Points;
  const Vector3 end = p.back(), up = paths[i].Ups.back();
  const Vector3 forward = eng::Normalized(end - p[p.size() - 2]);
  const Vector3 right = eng::Normalized(eng::Cross(up, forward));
  Vector2 ahead, side;
  // All three points must be in front of the camera, or their differences would not be usable
  // screen directions.
  if (!ToScreen(*camera, end, lengthAt) || !ToScreen(*camera, end + forward, ahead) ||
      !ToScreen(*camera, end + right, side))
    return false;
  alongPerMetre = ahead - lengthAt;
  rightPerMetre = side - lengthAt;
  // Just past the end, so the handle does not hide a short curve.
  const float alongLen = std::sqrt(Dot2(alongPerMetre, alongPerMetre));
  // Keeps the bare end, as the turn handle is offset from it and not from the shifted length
  // handle.
  const Vector2 end2 = lengthAt;
  if (alongLen > 1e-6f) lengthAt += alongPerMetre / alongLen * LengthHandleOffset;
  // The turn handle keeps its distance on screen at any zoom, so the two never overlap.
  Vector2 toRight = rightPerMetre;
  // Seen side on, the rightward metre shrinks to nothing, so the road's screen direction turned a
  // quarter clockwise replaces it: (0, 10) becomes (10, 0). If that vanishes too, the handle goes
  // straight right. Only the handle's place changes; rightPerMetre keeps its projected value.
  if (Dot2(toRight, toRight) < 1e-6f) toRight = Vector2(alongPerMetre.y, -alongPerMetre.x);
  const float len = std::sqrt(Dot2(toRight, toRight));
  turnAt = end2 + (len > 1e-6f ? toRight / len : Vector2(1, 0)) * TurnHandleOffset;
  return true;
}

void EditorHandles::LateUpdate() {
  if (dragging_ != Dragging::None) return;  // the dragged handle follows the pointer
  Vector2 lengthAt, turnAt, along, right;
  const bool shown = Place(lengthAt, turnAt, along, right);
  for (auto [handle, at] : {std::pair{LengthHandle.Get(), lengthAt}, {TurnHandle.Get(), turnAt}}) {
    if (!handle) continue;
    handle->SetActive(shown);
    if (shown) handle->transform()->SetPosition(Vector3(at, 0));
  }
}

void EditorHandles::Begin(Dragging what, Vector2 at) {
  Vector2 lengthAt, turnAt;
  // along_ and right_ stay fixed for the whole drag, so the scale does not shift under the
  // pointer. If Place fails, dragging_ stays None and the later Drag and End calls do nothing.
  if (!Place(lengthAt, turnAt, along_, right_)) return;
  dragging_ = what;
  from_ = at;
  Drag(at);
}

/// Metres of length or degrees of turn that a release at `at` sets.
float EditorHandles::Change(Vector2 at) const {
  const Vector2 moved = at - from_;
  if (dragging_ == Dragging::Length) {
    const float perMetre = Dot2(along_, along_);
    if (perMetre < 1e-4f) return 0;
    // Projects the movement onto the road: with along_ (20, 0) and a move of (63, 5), 1260 / 400 =
    // 3.15 m, rounded to 3.0. Movement across the road has no effect.
    return std::round(Dot2(moved, along_) / perMetre * 2) / 2;  // half metres
  }
  const float len = std::sqrt(Dot2(right_, right_));
  if (len < 1e-4f) return 0;
  // Turning depends on pixels alone, not on zoom: 48 pixels to the right at 0.25 give 12 degrees.
  return std::round(Dot2(moved, right_ / len) * TurnDegreesPerPixel);  // whole degrees
}

void EditorHandles::Drag(Vector2 at) {
  if (dragging_ == Dragging::None) return;
  eng::GameObject* handle = (dragging_ == Dragging::Length ? LengthHandle : TurnHandle).Get();
  if (handle) handle->transform()->SetPosition(Vector3(at, 0));
  RacetrackCurve* curve = EditorSession::Instance() ? EditorSession::Instance()->SelectedCurve() : nullptr;
  eng::ui::Text* preview = TxtPreview.Get();
  if (!curve || !preview) return;
  // The same rounded change that End computes, so the label matches the release at that point.
  const float change = Change(at);
  char text[64];
  if (dragging_ == Dragging::Length)
    std::snprintf(text, sizeof text, "Length %.1f", curve->Length + change);
  else
    std::snprintf(text, sizeof text, "Turn (Y) %.1f", curve->Angles.y + change);
  preview->text = text;
  preview->gameObject()->SetActive(true);
  preview->transform()->SetPosition(Vector3(at + Vector2(0, 70), 0));
}

void EditorHandles::End(Vector2 at) {
  if (dragging_ == Dragging::None) return;
  // Must run before dragging_ is cleared, as Change picks its formula by it; cleared first, a
  // length drag would be measured as a turn.
  const float change = Change(at);
  const Dragging what = dragging_;
  dragging_ = Dragging::None;
  if (eng::ui::Text* preview = TxtPreview.Get()) preview->gameObject()->SetActive(false);
  EditorSession* session = EditorSession::Instance();
  // A press without a net change makes no edit and so leaves no undo step.
  if (!session || change == 0) return;
  session->Nudge(what == Dragging::Length ? CurveField::Length : CurveField::AngleY, change);
}

}  // namespace game
