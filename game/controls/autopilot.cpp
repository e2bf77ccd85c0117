#include "game/controls/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/vehicle/car_controller.h"
#include "game/controls/controller_gas_brake.h"
#include "game/controls/hand_tutorial_ui.h"
#include "game/framework/game_flow.h"
#include "game/level/level_path.h"

namespace game {

float Autopilot::SteerToward(eng::Vector3 position, eng::Vector3 forward, eng::Vector3 target,
                             float fullLockAngle) {
  const eng::Vector3 up = eng::vec3::up;
  const eng::Vector3 nose = eng::ProjectOnPlane(forward, up);
  const eng::Vector3 aim = eng::ProjectOnPlane(target - position, up);
  if (eng::SqrMagnitude(nose) < 1e-8f || eng::SqrMagnitude(aim) < 1e-8f) return 0;
  const float angle = eng::SignedAngle(nose, aim, up);  // + when the aim is to the right
  return eng::Clamp(angle / std::max(fullLockAngle, 1e-3f), -1.0f, 1.0f);
}

float Autopilot::TargetSpeed(const LevelPath& path, float s, float preview, float cornerGrip,
                             float brakeDecel) {
  constexpr float kStep = 2;  // metres between the samples of the road's heading
  float target = std::numeric_limits<float>::max();
  for (float d = 0; d <= preview; d += kStep) {
    const float at = s + d;
    const eng::Vector3 a = path.PointAt(at - kStep), b = path.PointAt(at),
                       c = path.PointAt(at + kStep);
    const eng::Vector3 in = eng::ProjectOnPlane(b - a, eng::vec3::up),
                       out = eng::ProjectOnPlane(c - b, eng::vec3::up);
    if (eng::SqrMagnitude(in) < 1e-8f || eng::SqrMagnitude(out) < 1e-8f) continue;
    const float curvature = eng::Angle(in, out) * eng::kDeg2Rad / kStep;  // 1 / radius
    if (curvature < 1e-4f) continue;
    const float corner = std::sqrt(cornerGrip / curvature);
    target = std::min(target, std::sqrt(corner * corner + 2 * brakeDecel * d));
  }
  return target;
}

void Autopilot::LateUpdate() {
  GameFlow* gm = GameFlow::Find();
  eng::CarController* car = gm ? gm->SpawnedCarPhysics() : nullptr;
  if (!car) return;
  // The player's finger has the controls this frame.
  if (!eng::Input::PressedPointers().empty()) return;

  if (!_started) {
    _started = true;
    // The first touch ends the tutorial hint and starts the driving state.
    if (auto* tutorial = eng::FindObjectOfType<HandTutorialUI>()) tutorial->OnClickUp();
    if (HudFlow* hud = HudFlow::Find()) hud->ShowGamePlay();
    eng::Log::Info("Autopilot: driving");
  }
  // Won, or between a crash and the revive: hands off.
  if (gm->IsEndGame()) return;
  ControllerGasBrake* pedal = ControllerGasBrake::Instance();
  if (!pedal->IsMove) pedal->Move(true);

  if (!_path) _path = eng::FindObjectOfType<LevelPath>();
  const LevelPath* path = _path.Get();
  if (!path || path->Points().size() < 2) {
    if (!_warnedNoPath)
      eng::Log::Warning("Autopilot: the level has no road centre line; driving straight on");
    _warnedNoPath = true;
    car->Steer = 0;
    return;
  }
  const eng::Vector3 at = car->transform()->position();
  const float speed = car->ForwardSpeed();
  const float s = path->DistanceAt(at);
  const float ahead = LookAhead + LookAheadPerSpeed * std::max(speed, 0.0f);
  const eng::Vector3 aim = path->PointAt(s + ahead);
  car->Steer = SteerToward(at, car->transform()->forward(), aim, FullLockAngle);

  // Off the pedal, and on the brakes, before a bend it could not hold at this speed.
  const float target = TargetSpeed(*path, s, SpeedPreview, CornerGrip, BrakeDecel);
  if (speed <= target) {
    car->Throttle = 1;
    car->Brake = 0;
  } else {
    car->Throttle = 0;
    car->Brake = eng::Clamp((speed - target) / 4, 0.0f, 1.0f);
  }
}

}  // namespace game
