#include "game/scenes/car_recovery_template.h"

#include <string>

#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_wheel.h"
#include "game/car/car_anti_stuck.h"
#include "game/car/car_collider.h"
#include "game/car/car_flip.h"
#include "game/car/car_revive_manager.h"
#include "game/car/car_revive_point.h"
#include "game/framework/pool_constants.h"
#include "game/scenes/level_template.h"

namespace game {

namespace {

constexpr const char* kSensorLayerName = "CarSensor";
constexpr float kSensorSkin = 0.12f;   // thickness of the belly and roof triggers
constexpr float kPointHeight = 0.2f;   // ground points, below the body's underside

/// A trigger box child with a kinematic body of its own, so that what it meets (pads, coins,
/// death areas) reaches only the component on it, never the car's own trigger hooks.
eng::GameObject* Sensor(eng::GameObject& root, const char* name, eng::Vector3 center,
                        eng::Vector3 size) {
  eng::GameObject* go = root.CreateChild(name);
  go->SetLayer(CarSensorLayer);
  go->transform()->SetLocalPosition(center);
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(size);
  return go;
}

}  // namespace

void SetUpCarSensorLayer() {
  if (eng::Physics::LayerToName(CarSensorLayer).empty())
    eng::Physics::SetLayerName(CarSensorLayer, kSensorLayerName);
  eng::Physics::IgnoreLayerCollision(CarSensorLayer, ItemLayer);
  eng::Physics::IgnoreLayerCollision(CarSensorLayer, CarSensorLayer);
}

void BuildCarRecovery(eng::GameObject& root, const eng::CarDescription& car) {
  const eng::CarBodyDescription& b = car.Body;
  const eng::CarWheelsDescription& w = car.Wheels;

  // Touches the road only when the body itself rests on it, not while the wheels carry it.
  Sensor(root, "AntiStuck", {0, b.GroundClearance - kSensorSkin / 2 + 0.02f, 0},
         {b.Width * 0.9f, kSensorSkin, b.Length * 0.9f})
      ->AddComponent<CarAntiStuck>();

  // The top of the body box: on the road only with the car on its roof, not on its side.
  auto* flip = Sensor(root, "Roof", {0, b.GroundClearance + b.Height, 0},
                      {b.Width * 0.8f, kSensorSkin * 2, b.Length * 0.6f})
                   ->AddComponent<CarFlip>();
  for (eng::CarWheel* wheel : root.GetComponentsInChildren<eng::CarWheel>(true))
    flip->Wheels.emplace_back(wheel);

  // The front bumper: nose-first landings put a spark where the road lies ahead.
  auto* nose = Sensor(root, "Nose", {0, b.GroundClearance + b.Height / 2, b.Length / 2 + 0.1f},
                      {b.Width * 0.9f, b.Height * 0.8f, 0.2f})
                   ->AddComponent<CarCollider>();
  nose->HitTemplate = eng::Resources::Load(PoolConstants::MetalHit);

  eng::GameObject* ground = root.CreateChild("GroundPoints");
  ground->AddComponent<CarReviveManager>()->IsPlane = false;
  const struct {
    const char* name;
    float x, z;
  } points[] = {{"PointFrontLeft", -w.Track / 2, w.FrontAxle},
                {"PointFrontRight", w.Track / 2, w.FrontAxle},
                {"PointRearLeft", -w.Track / 2, w.RearAxle},
                {"PointRearRight", w.Track / 2, w.RearAxle}};
  for (const auto& p : points) {
    eng::GameObject* go = ground->CreateChild(p.name);
    go->transform()->SetLocalPosition({p.x, kPointHeight, p.z});
    go->AddComponent<CarRevivePoint>();
  }
}

}  // namespace game
