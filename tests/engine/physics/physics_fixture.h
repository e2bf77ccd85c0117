// A small world for physics tests: a floor, spawn helpers, Simulate(seconds), and a
// behaviour that records the contact hooks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng::testing {

/// Records every contact hook as "TriggerEnter Floor", "CollisionExit Crate", ...
class ContactLog final : public Behaviour {
  ENG_COMPONENT(ContactLog)
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;  // enter and exit records, in order
  void OnTriggerEnter(Collider& other) override {
    events.push_back("TriggerEnter " + other.name());
  }
  void OnTriggerExit(Collider& other) override { events.push_back("TriggerExit " + other.name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("CollisionEnter " + c.collider->name());
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override {
    events.push_back("CollisionExit " + c.collider->name());
    collisions.push_back(c);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& e : events) n += e == event;
    return n;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Physics::Install();
  }
  void TearDown() override {
    Engine::Reset();
    Physics::ResetSettings();
  }

  static void Simulate(float seconds) { Engine::RunSeconds(seconds); }

  /// A static box whose top face is at `top` (centre of the top face).
  static GameObject* Floor(Vector3 top = {0, 0, 0}, Vector3 size = {200, 1, 200},
                           const char* name = "Floor") {
    GameObject* go = GameObject::Create(name);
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
