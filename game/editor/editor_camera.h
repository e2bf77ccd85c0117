// The editor's view: a camera orbiting a target point. Left drag orbits, right (or middle)
// drag pans, the wheel zooms; the arrow keys orbit, W/A/S/D pan and Q/E zoom. A press that
// barely moves is a click, handed to OnClick (the session picks a curve with it).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

/// Where the editor camera looks from; kept by the session across a play and back.
struct EditorView {
  eng::Vector3 Target{0.0f};
  float Yaw = 30;    // degrees about +Y, 0 looks along +Z
  float Pitch = 35;  // degrees down from the horizon
  float Distance = 120;
  float FieldOfView = 50;  // vertical, degrees
  /// Share of the screen's width on the right that the editor's panel covers.
  float CoveredRight = 0.34f;

  eng::Vector3 Eye() const;
  eng::Quaternion Rotation() const;
  /// Turns the view by screen pixels dragged.
  void Orbit(eng::Vector2 pixels);
  /// Moves the target across the screen by pixels dragged (the scene follows the pointer).
  void Pan(eng::Vector2 pixels, float screenHeight);
  /// Wheel steps: positive comes closer.
  void Zoom(float steps);
  /// From the current angles, comes as close as keeps every point inside the part of the
  /// screen the panel leaves free, and looks at their middle.
  void Frame(const std::vector<eng::Vector3>& points);
  /// Puts `point` in the middle of the part of the screen the panel leaves free.
  void Focus(eng::Vector3 point);
};

class EditorCamera : public eng::Behaviour {
  ENG_COMPONENT(EditorCamera)
 public:
  EditorCamera() = default;
  EditorCamera(const EditorCamera&) = default;

  EditorView* View = nullptr;  // the session's; the camera writes it and follows it
  /// A click at a screen point (bottom-left origin) outside the interface.
  std::function<void(eng::Vector2 screen)> OnClick;
  float ClickSlop = 6;  // pixels a press may move and still be a click

  void Update() override;
  void LateUpdate() override;

 private:
  void Pointers();
  void Keys();

  int pointer_ = 0;  // the press being followed (pointer id + 1000); 0: none
  bool panning_ = false;
  bool dragged_ = false;
  eng::Vector2 down_{0}, last_{0};
};

}  // namespace game
