/*
 * A routine repeats the probe and leaves the result in IsGround, which others read between probes
 * without casting a ray themselves.
 */
#include "game/car/car_revive_point.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/framework/tags.h"

namespace game {

bool CarRevivePoint::CheckGround() {
  const std::vector<eng::RaycastHit> hits =
      eng::Physics::RaycastAll(transform()->position(), -eng::vec3::up, RayLength,
                               eng::Physics::GetMask({ProbeLayer}));
  if (hits.empty()) {
    IsGround = false;
    return IsGround;
  }
  for (const eng::RaycastHit& hit : hits)
    if (hit.collider && hit.collider->CompareTag(Tags::Road)) {
      IsGround = true;
      break;
    }
  return IsGround;
}

void CarRevivePoint::StopCheckGround() {
  // Remembered because a stop can come before Start, when there is no routine to end yet; Start
  // then launches none.
  _stopped = true;
  StopRoutine(_probes);
  _probes = {};
}

void CarRevivePoint::Start() {
  if (!_stopped) _probes = StartRoutine(CheckGroundRoutine());
}

eng::Routine CarRevivePoint::CheckGroundRoutine() {
  for (;;) {
    // The wait comes first, so IsGround keeps its initial false for the first interval unless
    // CheckGround is called directly.
    co_await eng::Wait(ProbeInterval);
    CheckGround();
  }
}

}  // namespace game
