/*
 * Sums the contact normals of the wheels whose ground collider carries the Loop tag; airborne
 * wheels and other ground add nothing, so zero means no loop contact.
 */
#include "game/level/loop_road.h"

#include "engine/physics/collider.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_wheel.h"
#include "game/framework/tags.h"

namespace game::LoopRoad {

eng::Vector3 GroundNormal(const eng::CarController& car) {
  eng::Vector3 sum(0);
  for (const eng::CarWheel* w : car.Wheels()) {
    eng::WheelHit hit;
    if (w->GetGroundHit(hit) && hit.collider && hit.collider->CompareTag(Tags::Loop))
      sum += hit.normal;
  }
  return sum;
}

}  // namespace game::LoopRoad
