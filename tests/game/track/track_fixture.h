// A small world for track tests: a track object, curve helpers and a host that records calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_host_services.h"
#include "tests/support/fresh_test.h"
#include "tests/support/near.h"

namespace test {

/// Records every host call as "Op:object name".
class HostRecorder : public game::IRacetrackHostServices {
 public:
  // Calls stay in the order they were made and nothing here clears them, so a test can check the
  // sequence as well as the entries.
  std::vector<std::string> calls;
  void ObjectCreated(eng::Object* o) override { calls.push_back("ObjectCreated:" + NameOf(o)); }
  void DestroyObject(eng::Object* o) override { calls.push_back("DestroyObject:" + NameOf(o)); }
  void ObjectChanging(eng::Object* o) override { calls.push_back("ObjectChanging:" + NameOf(o)); }
  void SetTransformParent(eng::Transform* t, eng::Transform* parent) override {
    calls.push_back("SetTransformParent:" + NameOf(t) + "->" + NameOf(parent));
    // The new parent is really set after it is recorded, because the code under test goes on to
    // use the hierarchy. The other operations are only recorded, so an object passed to
    // DestroyObject lives on.
    game::RuntimeRacetrackHostServices::Instance().SetTransformParent(t, parent);
  }
  void GenerateSecondaryUVSet(eng::Mesh*) override { calls.push_back("GenerateSecondaryUVSet"); }

  // A game object gives its name, a component "Type@name" and another object "?". A null pointer
  // fails both casts and ends as "null".
  static std::string NameOf(eng::Object* o) {
    if (auto* go = dynamic_cast<eng::GameObject*>(o)) return go->name;
    if (auto* c = dynamic_cast<eng::Component*>(o))
      return std::string(c->TypeName()) + "@" + c->name();
    return o ? "?" : "null";
  }
};

class TrackTest : public FreshTest {
 protected:
  static void ResetAll() { ResetGlobals(); }

  /// A root object "Track" whose Racetrack is added once the curves exist (see Track()).
  eng::GameObject* Root() {
    // The handle is empty before the first call and again after a reset, so either way a new root
    // is made here.
    if (!_root) _root = eng::GameObject::Create("Track");
    return _root.Get();
  }
  // The first call adds the component and later calls return the same one. A test that needs the
  // track to see its curves from the start must make them before that first call.
  game::Racetrack* Track() {
    if (auto* t = Root()->GetComponent<game::Racetrack>()) return t;
    return Root()->AddComponent<game::Racetrack>();
  }

  game::RacetrackCurve* Arc(float length, eng::Vector3 angles = {},
                            game::RacetrackWidening widening = {}, std::string name = "Curve") {
    auto* c = Root()->CreateChild(std::move(name))->AddComponent<game::RacetrackCurve>();
    c->Type = game::RacetrackCurveType::Arc;
    c->Length = length;
    c->Angles = angles;
    c->Widening = widening;
    return c;
  }
  game::RacetrackCurve* BezierTo(eng::Vector3 end, eng::Vector3 angles = {}) {
    auto* c = Root()->CreateChild("Curve")->AddComponent<game::RacetrackCurve>();
    c->Type = game::RacetrackCurveType::Bezier;
    c->EndPosition = end;
    c->Angles = angles;
    return c;
  }
  // Looks only at direct children, in child order, and skips those without a curve.
  std::vector<game::RacetrackCurve*> CurvesOfRoot() {
    std::vector<game::RacetrackCurve*> out;
    for (eng::Transform* t : Root()->transform()->children())
      if (auto* c = t->gameObject()->GetComponent<game::RacetrackCurve>()) out.push_back(c);
    return out;
  }

 private:
  eng::Handle<eng::GameObject> _root;  // empty again after a reset inside a test
};

}  // namespace test
