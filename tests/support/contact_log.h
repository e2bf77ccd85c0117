// A behaviour that records the contact hooks it receives, for physics and vehicle tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace test {

/// Records every contact hook as "TriggerEnter Floor", "CollisionExit Crate", ...
class ContactLog final : public eng::Behaviour {
  ENG_COMPONENT(ContactLog)
 public:
  std::vector<std::string> events;
  std::vector<eng::Collision> collisions;       // enter and exit records, in order
  std::vector<eng::Collision> enterCollisions;  // enter records only
  void OnTriggerEnter(eng::Collider& other) override {
    events.push_back("TriggerEnter " + other.name());
  }
  void OnTriggerExit(eng::Collider& other) override {
    events.push_back("TriggerExit " + other.name());
  }
  void OnCollisionEnter(const eng::Collision& c) override {
    events.push_back("CollisionEnter " + c.collider->name());
    collisions.push_back(c);
    enterCollisions.push_back(c);
  }
  void OnCollisionExit(const eng::Collision& c) override {
    events.push_back("CollisionExit " + c.collider->name());
    collisions.push_back(c);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& e : events) n += e == event;
    return n;
  }
};

}  // namespace test
