// Autopilot (--autopilot): holds the pedal the way a player holds the wheel, steers the car
// toward a point some metres ahead on the level's centre line, and eases off and brakes
// before bends too tight for its speed. A player's touch wins: while any pointer is down the
// autopilot leaves the controls alone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/level/level_path.h"

namespace game {

class Autopilot : public eng::Behaviour {
  ENG_COMPONENT(Autopilot)
 public:
  /// Set from the command line; the main scene then gets an autopilot.
  static inline bool Engaged = false;

  float LookAhead = 4;              // metres ahead on the road at a standstill
  float LookAheadPerSpeed = 0.25f;  // further metres per m/s of speed
  float FullLockAngle = 30;         // degrees between the nose and the aim that take full lock
  float CornerGrip = 9;             // m/s^2 of sideways pull it asks of the tyres in a bend
  float BrakeDecel = 8;             // m/s^2 it counts on to slow down for a bend ahead
  float SpeedPreview = 80;          // metres of road ahead it plans its speed over

  /// The steer input (-1 left .. 1 right) that turns a car at `position` facing `forward`
  /// toward `target`, measured across the ground: the angle over `fullLockAngle`, clamped.
  static float SteerToward(eng::Vector3 position, eng::Vector3 forward, eng::Vector3 target,
                           float fullLockAngle);

  /// The speed (m/s) to drive at `s` metres along `path`: every bend within `preview`
  /// metres ahead can still be slowed for, to sqrt(cornerGrip * radius), at `brakeDecel`.
  static float TargetSpeed(const LevelPath& path, float s, float preview, float cornerGrip,
                           float brakeDecel);

  /// After the controls' Update, so its steer input is the one the car gets.
  void LateUpdate() override;

 private:
  bool _started = false;  // the driving state was started
  bool _warnedNoPath = false;
  eng::Handle<LevelPath> _path;  // found once per level
};

}  // namespace game
