/*
 * A routine started once polls the road below for as long as it runs and switches the smoke object
 * on or off to match.
 */
#include "game/car/car_exhaust.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/framework/tags.h"

namespace game {

void CarExhaust::Start() { StartRoutine(CheckRoutine()); }

eng::Routine CarExhaust::CheckRoutine() {
  for (;;) {
    co_await eng::Wait(CheckInterval);
    // The handle is resolved on each round, so a missing effect skips one look without ending the
    // loop.
    if (eng::GameObject* smoke = Exhaust.Get()) smoke->SetActive(OverRoad());
  }
}

bool CarExhaust::OverRoad() const {
  const eng::LayerMask mask = eng::Physics::GetMask({"Default"});
  for (const eng::RaycastHit& hit :
       eng::Physics::RaycastAll(transform()->position(), -eng::vec3::up, RayLength, mask))
    if (hit.collider && hit.collider->gameObject()->CompareTag(Tags::Road)) return true;
  return false;
}

}  // namespace game
