#include "game/controls/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/vehicle/car_controller.h"
#include "game/controls/car_steering_wheel.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/controls/hand_tutorial_ui.h"
#include "game/controls/steer_pad.h"
#include "game/framework/game_flow.h"
#include "game/level/loop_road.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_path.h"

namespace game {

namespace {

constexpr float kPressRadius = 60;  // pixels from the wheel's centre where the finger lands
constexpr float kTurnRadius = 200;  // pixels from the centre it turns the wheel at

struct Frame {
  eng::Vector3 position, forward, up;
  bool jump = false;
};

Frame FrameAt(const RacetrackPath& path, float s) {
  float segZ = 0;
  RacetrackSegmentPtr seg = path.GetSegmentAndOffset(s, segZ);
  const eng::Matrix4x4 m = path.Params().Transform * seg->GetSegmentToTrack(segZ);
  Frame f;
  f.position = eng::MultiplyPoint3x4(m, eng::vec3::zero);
  f.forward = eng::Normalized(eng::MultiplyVector(m, eng::vec3::forward));
  f.up = eng::Normalized(eng::MultiplyVector(m, eng::vec3::up));
  const RacetrackCurve* c = seg->Curve.Get();
  f.jump = c && c->IsJump;
  return f;
}

eng::Vector2 OnCircle(eng::Vector2 centre, float degrees, float radius) {
  const float a = degrees * eng::kDeg2Rad;
  return centre - radius * eng::Vector2(std::sin(a), std::cos(a));
}

}  // namespace

float Autopilot::SteerToward(eng::Vector3 position, eng::Vector3 forward, eng::Vector3 up,
                             eng::Vector3 target, float fullLockAngle) {
  const eng::Vector3 nose = eng::ProjectOnPlane(forward, up);
  const eng::Vector3 aim = eng::ProjectOnPlane(target - position, up);
  if (eng::SqrMagnitude(nose) < 1e-8f || eng::SqrMagnitude(aim) < 1e-8f) return 0;
  const float angle = eng::SignedAngle(nose, aim, up);  // + when the aim is to the right
  return eng::Clamp(angle / std::max(fullLockAngle, 1e-3f), -1.0f, 1.0f);
}

namespace {
// DistanceAlong over `count` segments whose world positions `pointAt(i)` gives.
template <class PointAt>
float NearestAlong(int n, float L, PointAt&& pointAt, eng::Vector3 world, float hint, float window) {
  if (n == 0) return 0;
  auto nearest = [&](int from, int to, float& best) {
    int at = -1;
    for (int i = std::max(0, from); i < std::min(n, to); ++i) {
      const float d = eng::SqrMagnitude(pointAt(i) - world);
      if (d < best) {
        best = d;
        at = i;
      }
    }
    return at;
  };
  float best = std::numeric_limits<float>::max();
  const int h = static_cast<int>(hint / L);
  int at = nearest(h - static_cast<int>(5 / L), h + static_cast<int>(window / L), best);
  if (at < 0 || best > 100) {
    best = std::numeric_limits<float>::max();
    at = nearest(0, n, best);
  }
  return static_cast<float>(std::max(at, 0)) * L;
}
}  // namespace

float Autopilot::DistanceAlong(const RacetrackPath& path, eng::Vector3 world, float hint,
                               float window) {
  const auto& segments = path.Segments();
  const eng::Matrix4x4& toWorld = path.Params().Transform;
  return NearestAlong(
      static_cast<int>(segments.size()), path.Params().SegmentLength,
      [&](int i) { return eng::MultiplyPoint3x4(toWorld, segments[i]->Position); }, world, hint,
      window);
}

const std::vector<eng::Vector3>& Autopilot::SegmentPoints(
    const std::shared_ptr<const RacetrackPath>& path) {
  const eng::Matrix4x4& toWorld = path->Params().Transform;
  if (path != _pointsOf || toWorld != _pointsTransform) {
    _pointsOf = path;
    _pointsTransform = toWorld;
    _points.clear();
    for (const auto& seg : path->Segments())
      _points.push_back(eng::MultiplyPoint3x4(toWorld, seg->Position));
  }
  return _points;
}

float Autopilot::TargetSpeed(const RacetrackPath& path, float s, float preview, float cornerGrip,
                             float brakeDecel) {
  constexpr float kStep = 2;  // metres between the samples of the road's direction
  float target = std::numeric_limits<float>::max();
  // Each sample's far end is, to the bit most of the time, the next one's near end.
  float bAt = std::numeric_limits<float>::quiet_NaN();
  Frame b;
  for (float d = 0; d <= preview; d += kStep) {
    const float aAt = s + d;
    const Frame a = aAt == bAt ? b : FrameAt(path, aAt);
    bAt = aAt + kStep;
    b = FrameAt(path, bAt);
    // Speed is what carries the car over a gap: nothing beyond a take-off is braked for.
    if (a.jump || b.jump) break;
    // Steep or upside down is a loop, which the car is carried round at speed.
    if (a.up.y < 0.5f || b.up.y < 0.5f) continue;
    const eng::Vector3 right = eng::Cross(a.up, a.forward);
    const float across = std::fabs(eng::Dot(b.forward, right));
    const float curvature = std::asin(std::min(across, 1.0f)) / kStep;  // 1 / radius
    if (curvature < 1e-3f) continue;
    const float corner = std::sqrt(cornerGrip / curvature);
    target = std::min(target, std::sqrt(corner * corner + 2 * brakeDecel * d));
  }
  return target;
}

void Autopilot::LetGo() {
  if (ViaPad) {
    eng::Input::QueuePadAxis(Pad, eng::PadAxis::RightTrigger, 0);
    eng::Input::QueuePadAxis(Pad, eng::PadAxis::LeftTrigger, 0);
    eng::Input::QueuePadAxis(Pad, eng::PadAxis::LeftX, 0);
  } else if (_hand != Hand::Off) {
    eng::Input::QueuePointerUp(Finger, OnCircle(_centre, _fingerDegrees, kTurnRadius));
  }
  _hand = Hand::Off;
}

void Autopilot::HoldPad(float steer) {
  // The stick's travel that gives `steer` past its dead zone.
  const float s = eng::Clamp(steer, -1.0f, 1.0f);
  const float x =
      std::fabs(s) < 1e-3f
          ? 0.0f
          : std::copysign(SteerPad::DeadZone + std::fabs(s) * (1 - SteerPad::DeadZone), s);
  eng::Input::QueuePadAxis(Pad, eng::PadAxis::LeftX, x);
  eng::Input::QueuePadAxis(Pad, eng::PadAxis::RightTrigger, _padReverse ? 0.0f : 1.0f);
  eng::Input::QueuePadAxis(Pad, eng::PadAxis::LeftTrigger, _padReverse ? 1.0f : 0.0f);
  _hand = Hand::Holding;
}

void Autopilot::Tap(const char* objectName) {
  if (ViaPad) {  // the triggers choose the gear
    _padReverse = std::string_view(objectName) == "R";
    return;
  }
  eng::GameObject* go = eng::GameObject::Find(objectName);
  eng::Vector2 p;
  if (!go || !eng::ui::ScreenPointOf(go, p)) {
    eng::Log::Warning(std::string("Autopilot: no '") + objectName + "' on screen to tap");
    return;
  }
  eng::Input::QueuePointerDown(Finger + 1, p);
  eng::Input::QueuePointerUp(Finger + 1, p);
}

bool Autopilot::Hold(CarSteeringWheel* wheelPtr, float steer) {
  if (ViaPad) {
    HoldPad(steer);
    return true;
  }
  if (!wheelPtr) return false;
  CarSteeringWheel& wheel = *wheelPtr;
  switch (_hand) {
    case Hand::Off: {
      eng::GameObject* picture = wheel.steeringWheel.Get();
      if (!picture || !eng::ui::ScreenPointOf(picture, _centre)) return false;
      _fingerDegrees = 0;
      eng::Input::QueuePointerDown(Finger, OnCircle(_centre, 0, kPressRadius));
      _hand = Hand::Pressed;
      return true;
    }
    case Hand::Pressed:
      // Straight out from the centre: past the drag threshold without turning the wheel.
      eng::Input::QueuePointerMove(Finger, OnCircle(_centre, _fingerDegrees, kTurnRadius));
      _hand = Hand::Holding;
      return true;
    case Hand::Holding: {
      // The wheel's turn that gives `steer`, reached by moving the finger round the centre.
      const float perDegree = ControllerSteerWheel::SteerScale * wheel.returnValue /
                              std::max(wheel.maxAngle, 1.0f);
      const float wanted = eng::Clamp(steer / perDegree, -wheel.maxAngle, wheel.maxAngle);
      _fingerDegrees += eng::Clamp(wanted - wheel.rotation, -30.0f, 30.0f);
      eng::Input::QueuePointerMove(Finger, OnCircle(_centre, _fingerDegrees, kTurnRadius));
      return true;
    }
  }
  return false;
}

void Autopilot::Update() {
  GameFlow* gm = GameFlow::Find();
  eng::CarController* car = gm ? gm->SpawnedCarPhysics() : nullptr;
  if (!car) return;
  // A player's finger has the controls.
  for (int id : eng::Input::PressedPointers())
    if (id != Finger && id != Finger + 1) {
      LetGo();
      return;
    }
  if (!_started) {
    _started = true;
    if (ViaPad) eng::Input::QueuePadAdded(Pad);
    // The first touch ends the tutorial hint.
    if (auto* tutorial = eng::FindObjectOfType<HandTutorialUI>()) tutorial->OnClickUp();
    eng::Log::Info("Autopilot: driving");
  }
  CarSteeringWheel* wheel = eng::FindObjectOfType<CarSteeringWheel>();
  // Where the car was when the run stopped (the finish or a crash), for whoever reads the trace.
  if (gm->IsEndGame() && !_stopped) {
    const RacetrackCurve* curve = nullptr;
    if (Racetrack* track = _track.Get()) {
      float segZ = 0;
      curve = track->Path()->GetSegmentAndOffset(_along, segZ)->Curve.Get();
    }
    eng::Trace::Emit("autopilot", {{"what", "stop"},
                                   {"at", std::round(_along)},
                                   {"curve", curve ? curve->gameObject()->name : ""},
                                   {"index", curve ? curve->Index : -1}});
  }
  _stopped = gm->IsEndGame();
  // Won, between a crash and the revive, or out of lives: hands off.
  if (gm->IsEndGame() || (!wheel && !ViaPad)) {
    LetGo();
    _slowFor = 0;
    return;
  }

  if (!_track) _track = eng::FindObjectOfType<Racetrack>();
  Racetrack* track = _track.Get();
  std::shared_ptr<const RacetrackPath> path = track ? track->Path() : nullptr;
  if (!path || path->Segments().size() < 2) {
    if (!_warnedNoRoad) eng::Log::Warning("Autopilot: the level has no track; driving straight on");
    _warnedNoRoad = true;
    Hold(wheel, 0);
    return;
  }

  eng::Transform* t = car->transform();
  const eng::Vector3 at = t->position();
  const float speed = car->ForwardSpeed();
  const float dt = eng::Time::deltaTime();
  // The same search as DistanceAlong, over the road's points placed in the world once.
  const std::vector<eng::Vector3>& points = SegmentPoints(path);
  _along = NearestAlong(
      static_cast<int>(points.size()), path->Params().SegmentLength,
      [&](int i) { return points[static_cast<size_t>(i)]; }, at, _along, 60);
  const float ahead = LookAhead + LookAheadPerSpeed * std::max(speed, 0.0f);
  const eng::Vector3 aim = FrameAt(*path, _along + ahead).position;
  const float steer = SteerToward(at, t->forward(), t->up(), aim, FullLockAngle);

  // Round a loop: straight on at full throttle, the loop road carries the car.
  if (_reverseFor <= 0 && LoopRoad::Touches(*car)) {
    _slowFor = 0;
    Hold(wheel, 0);
    return;
  }
  if (_reverseFor > 0) {
    _reverseFor -= dt;
    if (_reverseFor > 0) {
      Hold(wheel, -steer);
    } else {
      LetGo();
      Tap("D");
    }
    return;
  }
  if (_hand == Hand::Holding && std::fabs(speed) < 1)
    _slowFor += dt;
  else
    _slowFor = 0;
  if (_slowFor > StuckSeconds) {
    eng::Log::Info("Autopilot: stuck " + std::to_string(static_cast<int>(_along)) + " m along the road, up " + std::to_string(t->up().y) + ", speed " + std::to_string(speed) + "; backing off");
    _slowFor = 0;
    _reverseFor = ReverseSeconds;
    LetGo();
    Tap("R");
    return;
  }

  // Letting go of the wheel is the brake: off it before a bend it could not hold at this
  // speed, back on once slow enough.
  const float target = TargetSpeed(*path, _along, SpeedPreview, CornerGrip, BrakeDecel);
  if (_hand != Hand::Off && speed > target + 1.5f)
    LetGo();
  else if (_hand != Hand::Off || speed < target + 0.3f)
    Hold(wheel, steer);
}

}  // namespace game
