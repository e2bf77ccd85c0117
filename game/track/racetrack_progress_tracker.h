// Follows a car along the track: every physics step a ray from the car down through the road
// finds the curve it drives over; laps and lap times are counted on a circuit; a car off the
// road for too long is put back at the respawn point of the curve it was last seen on.
// Reads the track's CurveInfos and the RacetrackSurface markers on the road meshes.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"

namespace eng {
class Rigidbody;
}

namespace game {

class Racetrack;

class RacetrackProgressTracker : public eng::Behaviour {
  ENG_COMPONENT(RacetrackProgressTracker)
 public:
  RacetrackProgressTracker() = default;
  RacetrackProgressTracker(const RacetrackProgressTracker&) = default;

  eng::Handle<eng::Rigidbody> carBody;  // taken from this object on the first frame
  eng::Handle<Racetrack> racetrack;     // the track to follow; none: the first one in the scene
  int CurveSearchAhead = 2;             // curves tested per step, the current one first
  float OffRoadTimeout = 10.0f;         // seconds off the road before the car is put back
  bool AutoReset = true;
  int currentCurve = 0;  // index of the curve the car was last seen above
  int lapCount = 0;
  float offRoadTimer = 0.0f;
  bool isAboveRoad = false;  // result of the last physics step
  float LastLapTime = 0.0f;
  float BestLapTime = 0.0f;  // 0: no lap completed yet
  float CurrentLapTime = 0.0f;
  eng::Vector3 RayOffset{0.0f};              // where the ray starts, in the car's local space
  eng::Handle<Racetrack> racetrackInstance;  // the track found by searching the scene

  /// Puts the car at once at the respawn point of the current curve (or the nearest earlier one
  /// that allows it), at rest. Logs why when there is no track or no curve information.
  void PutCarOnRoad();
  /// The routine the automatic reset starts; this one places the car at once. A derived tracker
  /// may fade out, place and fade in instead. No second one starts while one still runs.
  virtual eng::Routine PutCarOnRoadRoutine();

  void Start() override;
  void FixedUpdate() override;

 private:
  Racetrack* GetRacetrack();
  void LapCompleted();

  eng::RoutineHandle placing;  // the running placement routine
  std::vector<eng::RaycastHit> _hits;  // the ray's hits, kept between steps
};

}  // namespace game
