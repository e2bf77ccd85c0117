// A flat road, a car built from a description, Simulate(seconds).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_description.h"
#include "engine/vehicle/car_wheel.h"
#include "tests/support/fresh_test.h"

namespace eng::testing {

class VehicleTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    Physics::Install();
  }

  static void Simulate(float seconds) { Engine::RunSeconds(seconds); }

  /// A flat "Road" box, its top at y = 0, from z = `from` to z = `to`.
  static GameObject* FlatRoad(float from = -50, float to = 1500, float width = 200) {
    GameObject* road = GameObject::Create("Road");
    road->tag = "Road";
    road->transform()->SetPosition({0, -0.5f, (from + to) / 2});
    road->AddComponent<BoxCollider>()->SetSize({width, 1, to - from});
    return road;
  }

  static CarController* SpawnCar(const CarDescription& car = CarDescription{},
                                 Vector3 pos = {0, 0, 0}, Quaternion rot = Identity()) {
    GameObject* go = GameObject::Create("Car");
    go->transform()->SetPositionAndRotation(pos, rot);
    return BuildCar(*go, car);
  }

  /// Runs with these inputs for `seconds`.
  static void Drive(CarController* car, float throttle, float seconds, float steer = 0,
                    float brake = 0, float handbrake = 0) {
    car->Throttle = throttle;
    car->Steer = steer;
    car->Brake = brake;
    car->Handbrake = handbrake;
    Simulate(seconds);
  }
};

}  // namespace eng::testing
