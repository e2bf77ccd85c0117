#include "game/track/racetrack_progress_tracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_routine_util.h"
#include "game/track/racetrack_surface.h"

namespace game {

Racetrack* RacetrackProgressTracker::GetRacetrack() {
  if (Racetrack* t = racetrack.Get()) return t;
  if (!racetrackInstance) racetrackInstance = eng::FindObjectOfType<Racetrack>();
  return racetrackInstance.Get();
}

namespace {
// The road surface nearest along the ray, or null. `hits` is working storage.
const RacetrackSurface* SurfaceBelow(eng::Vector3 origin, eng::Vector3 direction,
                                     std::vector<eng::RaycastHit>& hits) {
  eng::RayQuery query;
  query.origin = origin;
  query.direction = direction;
  eng::Physics::RaycastAll(query, hits);
  std::sort(hits.begin(), hits.end(), [](const eng::RaycastHit& x, const eng::RaycastHit& y) {
    return x.distance < y.distance;
  });
  for (const eng::RaycastHit& hit : hits)
    if (hit.collider)
      if (const auto* surface = hit.collider->GetComponent<RacetrackSurface>()) return surface;
  return nullptr;
}
}  // namespace

void RacetrackProgressTracker::Start() {
  // A body chosen in the content stays when this object has none.
  if (auto* body = GetComponent<eng::Rigidbody>()) carBody = body;
}

void RacetrackProgressTracker::FixedUpdate() {
  Racetrack* track = GetRacetrack();
  if (!track || !track->CurveInfos || track->CurveInfos->empty()) return;
  const std::vector<CurveRuntimeInfo>& infos = *track->CurveInfos;
  const int n = static_cast<int>(infos.size());
  const float dt = eng::Time::fixedDeltaTime();

  isAboveRoad = false;
  // A current curve from before the track changed could lie past the list; the lap test below
  // compares against it, so it is brought into the list first, not only the search start.
  currentCurve = std::clamp(currentCurve, 0, n - 1);
  int a = currentCurve;
  const eng::Vector3 origin = transform()->TransformPoint(RayOffset);
  const eng::Quaternion trackRotation = track->transform()->rotation();
  // Curves of one straight share their road's up: the ray along it is cast once.
  const RacetrackSurface* surface = nullptr;
  eng::Vector3 lastDirection{0.0f};
  bool cast = false;
  for (int k = 0; k < CurveSearchAhead; ++k) {
    const eng::Vector3 direction = trackRotation * -infos[a].Normal;
    if (!cast || direction != lastDirection) {
      surface = SurfaceBelow(origin, direction, _hits);
      lastDirection = direction;
      cast = true;
    }
    if (surface && surface->ContainsCurveIndex(a)) {
      if (a < currentCurve) LapCompleted();  // the search wrapped past the last curve
      currentCurve = a;
      isAboveRoad = true;
    }
    // The next curve that is not a jump; back at the start, a stays.
    int next = a;
    do next = (next + 1) % n;
    while (infos[next].IsJump && next != a);
    a = next;
  }

  if (isAboveRoad) {
    offRoadTimer = 0.0f;
  } else if (AutoReset) {
    offRoadTimer += dt;
    if (offRoadTimer > OffRoadTimeout && !placing.IsRunning())
      placing = StartRoutine(PutCarOnRoadRoutine());
  } else {
    offRoadTimer = 0.0f;
  }
  CurrentLapTime += dt;
}

void RacetrackProgressTracker::LapCompleted() {
  ++lapCount;
  LastLapTime = CurrentLapTime;
  CurrentLapTime = 0.0f;
  if (BestLapTime == 0.0f || LastLapTime < BestLapTime) BestLapTime = LastLapTime;
}

eng::Routine RacetrackProgressTracker::PutCarOnRoadRoutine() {
  return RacetrackRoutineUtil::Do([h = eng::Handle<RacetrackProgressTracker>(this)] {
    if (RacetrackProgressTracker* self = h.Get()) self->PutCarOnRoad();
  });
}

void RacetrackProgressTracker::PutCarOnRoad() {
  Racetrack* track = GetRacetrack();
  if (!track) {
    eng::Log::Error("Racetrack instance not found. Cannot place car on track.");
    return;
  }
  if (!track->CurveInfos) {
    eng::Log::Error("Racetrack curves have not been generated. Cannot place car on track.");
    return;
  }
  const std::vector<CurveRuntimeInfo>& infos = *track->CurveInfos;
  if (infos.empty()) {
    eng::Log::Error("Racetrack has no curves. Cannot place car on track.");
    return;
  }
  int index = std::clamp(currentCurve, 0, static_cast<int>(infos.size()) - 1);
  while (index > 0 && !infos[index].CanRespawn) --index;
  const CurveRuntimeInfo& info = infos[index];
  eng::Transform* trackTransform = track->transform();
  transform()->SetPositionAndRotation(trackTransform->TransformPoint(info.RespawnPosition),
                                      trackTransform->rotation() * info.RespawnRotation);
  if (eng::Rigidbody* body = carBody.Get()) {
    body->SetVelocity(eng::vec3::zero);
    body->SetAngularVelocity(eng::vec3::zero);
  }
  offRoadTimer = 0.0f;
  currentCurve = index;
}

}  // namespace game
