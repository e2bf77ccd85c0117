// CarSteeringWheel: the on-screen wheel. Taking hold of it starts driving (one-touch drive),
// dragging turns it round its centre, letting go brakes and lets it spring back. Its turn is
// published as `axis`, which ControllerSteerWheel copies into the car's steer input.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace game {

class SteeringWheelRotateBack;

class CarSteeringWheel : public eng::Behaviour,
                         public eng::ui::IPointerDownHandler,
                         public eng::ui::IPointerUpHandler,
                         public eng::ui::IDragHandler,
                         public eng::ui::IEndDragHandler {
  ENG_COMPONENT(CarSteeringWheel)
 public:
  static constexpr float Rad2Deg = 57.29578f;

  eng::Handle<eng::GameObject> steeringWheel;                     // the picture that turns
  eng::Handle<SteeringWheelRotateBack> backToZeroDegreeRotation;  // its spring-back
  float zRot = 0;           // degrees: wheel angle plus finger angle at the last pointer event
  float maxAngle = 360;     // degrees, the largest turn either way
  float returnValue = 180;  // axis = returnValue / maxAngle * rotation
  bool spinBackToCenter = true;
  int spinBackToCenterPositionSpeed = 500;  // degrees per second
  float angle = 0;               // radians: the finger round the centre at the last pointer event
  float rotation = 0;            // degrees from centre, clockwise positive, within +-maxAngle
  static inline float axis = 0;  // the published steering value, shared by all wheels

  /// The finger angle of a screen point (origin bottom-left) round the wheel's centre, in
  /// radians: 0 straight below, growing clockwise, +-pi above.
  float FingerAngle(eng::Vector2 screen) const;
  /// One drag step to the pointer at `screen`.
  void RotateWheel(eng::Vector2 screen);
  void OnDragEnd();
  float GetZRot() const { return rotation; }
  void ApplySetting() {
    maxAngle = 540;
    spinBackToCenterPositionSpeed = 500;
  }

  void OnPointerDown(eng::ui::PointerEventData& data) override;
  void OnPointerUp(eng::ui::PointerEventData& data) override;
  void OnDrag(eng::ui::PointerEventData& data) override { RotateWheel(data.position); }
  void OnEndDrag(eng::ui::PointerEventData&) override { OnDragEnd(); }
  void OnDisable() override { axis = 0; }

 private:
  eng::Transform* Wheel() const;
  float WheelZ() const;
  void SetWheelZ(float degrees);
};

}  // namespace game

// The two components hold handles to each other; both must be complete wherever they are copied.
#include "game/controls/steering_wheel_rotate_back.h"  // IWYU pragma: export
