// Autopilot (--autopilot): drives like a careful player through the real controls. It holds
// the on-screen steering wheel with a finger of its own (one-touch drive) and turns it by
// dragging that finger round the wheel, toward a point ahead on the track's path; it lets go
// (which brakes) before bends too sharp for its speed; and when the car is stuck it taps R,
// backs off, and taps D. It reads the road from the level's Racetrack.
// A player's touch wins: while any other pointer is down the autopilot lets go and waits.
// With ViaPad it drives a gamepad of its own instead: the left stick steers, the right trigger
// is the held wheel and the left trigger backs off.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/track/racetrack.h"

namespace game {

class CarSteeringWheel;

class Autopilot : public eng::Behaviour {
  ENG_COMPONENT(Autopilot)
 public:
  /// Set from the command line; the main scene then gets an autopilot.
  static inline bool Engaged = false;
  /// Drive through a simulated gamepad (--autopilot-pad) rather than the wheel.
  static inline bool ViaPad = false;
  /// The input queues' id of the autopilot's gamepad.
  static constexpr int Pad = -100;
  /// The pointer id of the autopilot's finger; the player's fingers count from 0.
  static constexpr int Finger = 7;

  float LookAhead = 5;              // metres ahead on the road at a standstill
  float LookAheadPerSpeed = 0.3f;   // further metres per m/s of speed
  float FullLockAngle = 25;         // degrees between the nose and the aim that take full lock
  float CornerGrip = 11;            // m/s^2 of sideways pull it asks of the tyres in a bend
  float BrakeDecel = 9;             // m/s^2 it counts on to slow down for a bend ahead
  float SpeedPreview = 70;          // metres of road ahead it plans its speed over
  float StuckSeconds = 2;           // at a crawl this long with the pedal held: back off
  float ReverseSeconds = 1.2f;      // how long it backs off

  /// The steer input (-1 left .. 1 right) that turns a car at `position` facing `forward`
  /// toward `target`, measured in the plane across `up`: the angle over `fullLockAngle`,
  /// clamped.
  static float SteerToward(eng::Vector3 position, eng::Vector3 forward, eng::Vector3 up,
                           eng::Vector3 target, float fullLockAngle);
  /// Metres along `path` of the point of the road nearest `world`, searched from `hint`
  /// metres a little back to `window` metres ahead (all of it when that finds nothing within
  /// 10 m): a road that passes over itself is read where the car is.
  static float DistanceAlong(const RacetrackPath& path, eng::Vector3 world, float hint,
                             float window);
  /// The speed (m/s) to drive at `s` metres along `path`: every bend within `preview` metres
  /// ahead can still be slowed for, to sqrt(cornerGrip * radius), at `brakeDecel`. Bends are
  /// measured across the road's surface, so climbs, drops and loops do not count; the road
  /// up to a jump's take-off is driven flat out.
  static float TargetSpeed(const RacetrackPath& path, float s, float preview, float cornerGrip,
                           float brakeDecel);

  void Update() override;
  /// The finger comes off the wheel with the scene, so the next scene's wheel is not held.
  void OnDestroy() override { LetGo(); }

 private:
  enum class Hand { Off, Pressed, Holding };
  bool Hold(CarSteeringWheel* wheel, float steer);  // true while the finger is on the wheel
  void HoldPad(float steer);
  void LetGo();
  void Tap(const char* objectName);
  /// The world positions of the road's segments, worked out again when the road changes.
  const std::vector<eng::Vector3>& SegmentPoints(const std::shared_ptr<const RacetrackPath>& path);

  bool _started = false;
  bool _stopped = false;  // the car was at the finish or wrecked last frame
  bool _warnedNoRoad = false;
  bool _padReverse = false;  // ViaPad: R was "tapped", the left trigger drives
  Hand _hand = Hand::Off;
  eng::Vector2 _centre{0, 0};   // the wheel's centre on screen
  float _fingerDegrees = 0;     // the finger round the centre, 0 below, clockwise
  float _along = 0;             // metres along the road at the last frame
  float _slowFor = 0;           // seconds at a crawl with the pedal held
  float _reverseFor = 0;        // seconds left backing off
  eng::Handle<Racetrack> _track;
  std::shared_ptr<const RacetrackPath> _pointsOf;  // the road _points were worked out for
  eng::Matrix4x4 _pointsTransform{1.0f};
  std::vector<eng::Vector3> _points;
};

}  // namespace game
