// A small world for physics tests: a floor, spawn helpers, Simulate(seconds), and the contact
// log.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/contact_log.h"
#include "tests/support/fresh_test.h"

namespace eng::testing {

using ::test::ContactLog;

// Each helper places its object before adding the collider, so the shape first exists at its final
// position, and returns a raw pointer that the test can go on configuring. Sizes are full extents,
// not halves.
class PhysicsTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    // Physics is installed after the base SetUp and before a derived fixture's own lines, so a
    // subclass that calls this first can use Physics at once, as QueryTest does to name a layer.
    Physics::Install();
  }

  static void Simulate(float seconds) { Engine::RunSeconds(seconds); }

  /// A static box whose top face is at `top` (centre of the top face).
  static GameObject* Floor(Vector3 top = {0, 0, 0}, Vector3 size = {200, 1, 200},
                           const char* name = "Floor") {
    GameObject* go = GameObject::Create(name);
    // The centre sits half a height below the top face: the default floor is centred at y = -0.5,
    // so a unit crate on it rests at y = 0.5.
    go->transform()->SetPosition(top - Vector3(0, size.y / 2, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  static GameObject* DynamicBox(Vector3 pos, Vector3 size = {1, 1, 1}, float mass = 1,
                                const char* name = "Crate") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->AddComponent<Rigidbody>()->SetMass(mass);
    return go;
  }
  static GameObject* StaticBox(Vector3 pos, Vector3 size, const char* name, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  static GameObject* Ball(Vector3 pos, float radius = 0.5f, const char* name = "Ball") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    go->AddComponent<Rigidbody>();
    return go;
  }
};

}  // namespace eng::testing
