/*
 * Turns the finger's movement round the wheel into a signed rotation and publishes it as the
 * static `axis`. A press records `zRot`, the sum of wheel angle and finger angle; each drag step
 * subtracts the new finger angle from that sum to get the wheel angle, then records the sum again.
 * Press and release also start and stop the car through ControllerGasBrake.
 */
#include "game/controls/car_steering_wheel.h"

#include <cmath>

#include "game/controls/controller_gas_brake.h"
#include "game/controls/hand_tutorial_ui.h"
#include "game/controls/steering_wheel_rotate_back.h"
#include "game/framework/game_flow.h"

namespace game {

eng::Transform* CarSteeringWheel::Wheel() const {
  eng::GameObject* go = steeringWheel.Get();
  return go ? go->transform() : nullptr;
}

float CarSteeringWheel::WheelZ() const {
  eng::Transform* t = Wheel();
  return t ? t->localEulerAngles().z : 0.0f;
}

void CarSteeringWheel::SetWheelZ(float degrees) {
  if (eng::Transform* t = Wheel()) t->SetLocalEulerAngles({0, 0, degrees});
}

float CarSteeringWheel::FingerAngle(eng::Vector2 screen) const {
  eng::Transform* t = Wheel();
  eng::Vector3 centre = t ? t->position() : transform()->position();
  return std::atan2(centre.x - screen.x, centre.y - screen.y);
}

void CarSteeringWheel::OnPointerDown(eng::ui::PointerEventData& data) {
  // The spring-back goes off first, so it does not turn the wheel against the finger.
  if (SteeringWheelRotateBack* back = backToZeroDegreeRotation.Get()) back->SetEnabled(false);
  angle = FingerAngle(data.position);
  zRot = WheelZ() + angle * Rad2Deg;
  SetWheelZ(zRot - angle * Rad2Deg);
  if (HudFlow* hud = HudFlow::Find()) hud->ShowGamePlay();
  ControllerGasBrake::Instance()->Move(true);
  if (auto* tutorial = eng::FindObjectOfType<HandTutorialUI>()) tutorial->OnWheelDown();
}

void CarSteeringWheel::RotateWheel(eng::Vector2 screen) {
  const float current = WheelZ();
  angle = FingerAngle(screen);
  const float target = zRot - angle * Rad2Deg;
  // Shortest way from where the finger wants the wheel to where it is: a finger crossing the
  // top (+180 to -180) is a small step, not a full turn.
  const float delta = eng::DeltaAngle(target, current);
  // The wheel's z falls as the finger goes clockwise: from 0, a finger moved on by 10 degrees
  // gives target -10, delta +10 and, with the default fields, axis 180 / 360 * 10 = 5.
  rotation += delta;
  if (-maxAngle < rotation && rotation < maxAngle) {
    SetWheelZ(target);
  } else if (rotation > maxAngle) {
    rotation = maxAngle;
    SetWheelZ(-maxAngle);
  } else if (rotation < -maxAngle) {
    rotation = -maxAngle;
    SetWheelZ(maxAngle);
  }
  // Taken again after the clamp, so a finger that overshot the limit turns the wheel back as soon
  // as it reverses.
  zRot = WheelZ() + angle * Rad2Deg;
  axis = returnValue / maxAngle * rotation;
}

void CarSteeringWheel::OnDragEnd() {
  if (spinBackToCenter)
    if (SteeringWheelRotateBack* back = backToZeroDegreeRotation.Get()) back->SetEnabled(true);
  ControllerGasBrake::Instance()->Move(false);
}

void CarSteeringWheel::OnPointerUp(eng::ui::PointerEventData&) {
  // Brakes even when the press never became a drag and OnDragEnd does not run.
  ControllerGasBrake::Instance()->Move(false);
  if (auto* tutorial = eng::FindObjectOfType<HandTutorialUI>()) tutorial->OnWheelUp();
}

}  // namespace game
