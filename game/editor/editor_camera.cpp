/*
 * Turns pointer, wheel and key input into changes of an EditorView, then places the camera from
 * it. The view holds a target, two angles and a distance, and the eye is derived from them on
 * demand, so input never moves the camera object directly. Update applies the input and LateUpdate
 * copies the result to the transform, which also picks up changes other code made to the view
 * during Update. Keys are converted to pixels so that they share Orbit and Pan with the mouse.
 */
#include "game/editor/editor_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace game {

namespace {
constexpr float kOrbitDegreesPerPixel = 0.3f;
constexpr float kMinDistance = 5, kMaxDistance = 3000;
constexpr float kZoomPerStep = 0.85f;
constexpr float kKeyOrbitDegrees = 90;  // per second
constexpr float kKeyPanScreens = 0.8f;  // screen heights per second
constexpr float kKeyZoomSteps = 4;      // wheel steps per second
}  // namespace

eng::Quaternion EditorView::Rotation() const { return eng::Euler(Pitch, Yaw, 0); }

eng::Vector3 EditorView::Eye() const {
  return Target - (Rotation() * eng::vec3::forward) * Distance;
}

// Adding 360 before fmod keeps Yaw from going negative on a leftward drag: from 30, -200 pixels
// give 30 - 60 + 360 = 330. Pitch stops short of vertical at both ends, so the view cannot tip
// over.
void EditorView::Orbit(eng::Vector2 pixels) {
  Yaw = std::fmod(Yaw + pixels.x * kOrbitDegreesPerPixel + 360.0f, 360.0f);
  Pitch = std::clamp(Pitch - pixels.y * kOrbitDegreesPerPixel, -80.0f, 89.0f);
}

// At Distance 120, a 50 degree field of view and 1080 pixels of height, a pixel is 2 * 120 *
// tan(25) / 1080, about 0.104 m. Target moves against the drag, which makes the scene follow the
// pointer.
void EditorView::Pan(eng::Vector2 pixels, float screenHeight) {
  const float fieldOfView = FieldOfView;
  // Metres per pixel at the target's depth.
  const float perPixel = 2 * Distance * std::tan((fieldOfView * eng::kDeg2Rad) / 2) /
                         std::max(screenHeight, 1.0f);
  const eng::Quaternion q = Rotation();
  Target -= ((q * eng::vec3::right) * pixels.x +
             (q * eng::vec3::up) * pixels.y) *
            perPixel;
}

// Zoom is multiplicative, so a step feels the same near and far: one step from 120 gives 102, one
// step back multiplies by 1 / 0.85.
void EditorView::Zoom(float steps) {
  Distance = std::clamp(Distance * std::pow(kZoomPerStep, steps), kMinDistance, kMaxDistance);
}

void EditorView::Frame(const std::vector<eng::Vector3>& points) {
  if (points.empty()) return;
  eng::Vector3 lo = points.front(), hi = points.front();
  for (const eng::Vector3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const eng::Vector3 centre = (lo + hi) * 0.5f;
  const eng::Vector2 screen = eng::Screen::size();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  constexpr float kMargin = 0.9f;
  const float tanV = std::tan(FieldOfView * eng::kDeg2Rad / 2) * kMargin;
  // Only the width left of the panel counts, so the horizontal limit shrinks by CoveredRight.
  const float tanH = tanV * aspect * (1 - CoveredRight);
  const eng::Quaternion back = glm::inverse(Rotation());
  float need = kMinDistance;
  for (const eng::Vector3& p : points) {
    const eng::Vector3 v = back * (p - centre);  // x right, y up, z away from the eye
    // A point at v lies Distance + v.z in front of the eye and fits when |v.y| <= tanV * (Distance
    // + v.z), likewise for x. Solved for Distance: v.y = 42, v.z = 10 and tanV = 0.42 need 42 /
    // 0.42 - 10 = 90. The largest need wins.
    need = std::max(need, std::max(std::abs(v.x) / tanH, std::abs(v.y) / tanV) - v.z);
  }
  // Distance must be set before Focus, which scales its sideways shift by it.
  Distance = std::clamp(need, kMinDistance, kMaxDistance);
  Focus(centre);
}

void EditorView::Focus(eng::Vector3 point) {
  const eng::Vector2 screen = eng::Screen::size();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  const float visibleWidth = 2 * Distance * std::tan(FieldOfView * eng::kDeg2Rad / 2) * aspect;
  // With CoveredRight 0.34 the free part's middle is 17% of the width left of the screen's centre,
  // so the target goes that far right of the point.
  Target = point + (Rotation() * eng::vec3::right) * (CoveredRight / 2 * visibleWidth);
}

void EditorCamera::Update() {
  if (!View) return;
  Pointers();
  Keys();
}

void EditorCamera::Pointers() {
  using eng::PointerInput;
  for (const PointerInput& e : eng::Input::PointerEvents()) {
    // The mouse moves as one pointer whichever button is held (the window reports motion as
    // the left button's), so its buttons share one id here.
    const int id = (e.pointerId < 0 ? eng::kMouseLeft : e.pointerId) + 1000;  // never 0
    if (e.kind == PointerInput::Kind::Down) {
      // One press is followed at a time; further presses are ignored until it is released.
      if (pointer_ || eng::ui::Raycast(e.position)) continue;  // the panel takes its own
      pointer_ = id;
      panning_ = e.pointerId == eng::kMouseRight || e.pointerId == eng::kMouseMiddle;
      dragged_ = false;
      down_ = last_ = e.position;
    } else if (id == pointer_) {
      // Once past the slop a press stays a drag, even if it returns to where it began. Movement
      // within the slop is not made up later, because last_ advances regardless.
      if (eng::Magnitude(eng::Vector3(e.position - down_, 0)) > ClickSlop) dragged_ = true;
      const eng::Vector2 delta = e.position - last_;
      last_ = e.position;
      if (dragged_) {
        if (panning_)
          View->Pan(delta, eng::Screen::size().y);
        else
          View->Orbit(delta);
      }
      if (e.kind == PointerInput::Kind::Up) {
        pointer_ = 0;
        if (!dragged_ && !panning_ && OnClick) OnClick(e.position);
      }
    }
  }
  if (const float wheel = eng::Input::mouseScrollDelta(); wheel != 0) View->Zoom(wheel);
}

void EditorCamera::Keys() {
  using eng::Input::GetKey;
  using eng::KeyCode;
  // Ctrl+S and friends are the session's.
  if (GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl)) return;
  const float dt = eng::Time::unscaledDeltaTime();
  auto axis = [](KeyCode minus, KeyCode plus) {
    return (GetKey(plus) ? 1.0f : 0.0f) - (GetKey(minus) ? 1.0f : 0.0f);
  };
  const float orbitX = axis(KeyCode::LeftArrow, KeyCode::RightArrow);
  const float orbitY = axis(KeyCode::DownArrow, KeyCode::UpArrow);
  // Dividing by kOrbitDegreesPerPixel cancels the factor inside Orbit, leaving 90 degrees per
  // second.
  if (orbitX != 0 || orbitY != 0)
    View->Orbit(eng::Vector2(orbitX, orbitY) * (kKeyOrbitDegrees * dt / kOrbitDegreesPerPixel));
  const float panX = axis(KeyCode::A, KeyCode::D), panY = axis(KeyCode::S, KeyCode::W);
  if (panX != 0 || panY != 0) {
    const float h = eng::Screen::size().y;
    // The keys move the view, so the scene goes the other way.
    View->Pan(eng::Vector2(-panX, -panY) * (kKeyPanScreens * h * dt), h);
  }
  if (const float zoom = axis(KeyCode::Q, KeyCode::E); zoom != 0) View->Zoom(zoom * kKeyZoomSteps * dt);
}

void EditorCamera::LateUpdate() {
  if (!View) return;
  transform()->SetPositionAndRotation(View->Eye(), View->Rotation());
  if (auto* cam = GetComponent<eng::Camera>()) cam->fieldOfView = View->FieldOfView;
}

}  // namespace game
