/*
 * Drives small scenes through the physics step and checks which contact hooks run, on which
 * objects and in what order. ContactLog components record each hook as text such as "TriggerEnter
 * Gate", and the tests compare these lists after Simulate. A trigger reports overlap without
 * pushing, while a solid pair also reports points, normals and impulse. A pair is reported once
 * when it begins and once when it ends, whether it ends by movement, deactivation or a change of
 * collider.
 */
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

using ContactTest = PhysicsTest;

// A ball of radius 0.5 without gravity, so it keeps a straight path and its arrival depends just
// on position and velocity.
GameObject* Mover(const char* name, Vector3 pos, Vector3 velocity) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->AddComponent<SphereCollider>()->SetRadius(0.5f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity(velocity);
  return go;
}

TEST_F(ContactTest, PassingThroughATriggerEntersAndExitsOnceOnBothSides) {
  GameObject* gate = StaticBox({0, 0, 0}, {2, 4, 4}, "Gate", true);
  auto* gateLog = gate->AddComponent<ContactLog>();
  GameObject* ball = Mover("Ball", {-5, 0, 0}, {5, 0, 0});
  auto* ballLog = ball->AddComponent<ContactLog>();
  auto* quiet = ball->AddComponent<ContactLog>();
  quiet->SetEnabled(false);  // contact hooks reach disabled behaviours too
  // At 5 units a second the ball goes from x = -5 to about 10, right through the gate.
  Simulate(3);
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  EXPECT_EQ(quiet->events.size(), 2u);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().x, 5, 1e-3f);  // no response
}

TEST_F(ContactTest, CollisionReportsContactPointsAndNormalsForEachSide) {
  GameObject* road = Floor({0, 0, 0}, {50, 1, 50}, "Road");
  road->tag = "Road";
  auto* roadLog = road->AddComponent<ContactLog>();
  GameObject* crate = DynamicBox({0, 3, 0});
  auto* log = crate->AddComponent<ContactLog>();
  Simulate(2);
  ASSERT_EQ(log->Count("CollisionEnter Road"), 1);
  const Collision& hit = log->collisions[0];
  EXPECT_TRUE(hit.gameObject->CompareTag("Road"));
  // The road has no Rigidbody, so the crate's report has none to name; the road's own report below
  // names the crate's.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GT(hit.contactCount(), 0);
  for (const ContactPoint& cp : hit.contacts) {
    EXPECT_NEAR(cp.point.y, 0, 0.1f);    // midway, and the first hit overlaps a little
    // The normal points towards the object that receives the report: up for the crate, down for
    // the road.
    EXPECT_NEAR(cp.normal.y, 1, 1e-3f);  // from the road towards the crate
    EXPECT_EQ(cp.otherCollider, road->GetComponent<Collider>());
  }
  EXPECT_LT(hit.relativeVelocity.y, -5);  // it was falling onto the road
  EXPECT_GT(hit.impulse.y, 0);
  ASSERT_EQ(roadLog->Count("CollisionEnter Crate"), 1);
  EXPECT_NEAR(roadLog->collisions[0].GetContact(0).normal.y, -1, 1e-3f);
  EXPECT_EQ(roadLog->collisions[0].rigidbody, crate->GetComponent<Rigidbody>());
  // Resting keeps the pair; leaving ends it once.
  Simulate(2);
  // Two more seconds at rest add no event.
  EXPECT_EQ(log->events.size(), 1u);
  crate->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
  Simulate(0.5f);
  EXPECT_EQ(log->events.back(), "CollisionExit Road");
  // An exit still delivers a Collision, but without contact points, so a hook must check the count
  // before it asks for one.
  EXPECT_EQ(log->collisions.back().contactCount(), 0);
}

TEST_F(ContactTest, StaticTriggerAndStaticColliderNeverMeet) {
  Floor();
  // Overlaps the floor from the start, so the empty log is due to neither side having a Rigidbody,
  // not to distance.
  GameObject* zone = StaticBox({0, 0, 0}, {4, 4, 4}, "Zone", true);
  auto* log = zone->AddComponent<ContactLog>();
  Simulate(0.5f);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(ContactTest, TriggerOnAChildRidesWithTheBodyAndTellsBothObjects) {
  Floor();
  GameObject* car = DynamicBox({0, 3, 0}, {2, 1, 4}, 100, "Car");
  auto* carLog = car->AddComponent<ContactLog>();
  GameObject* sensor = car->CreateChild("Sensor");
  // The sensor reaches from 0.75 to 0.45 below the car's centre and the car's underside is at 0.5,
  // so it sticks out and meets the floor first. Were it solid, the car would rest at 0.75 instead
  // of 0.5.
  sensor->transform()->SetLocalPosition({0, -0.6f, 0});
  auto* box = sensor->AddComponent<BoxCollider>();
  box->SetSize({1.5f, 0.3f, 3});
  box->SetIsTrigger(true);
  auto* sensorLog = sensor->AddComponent<ContactLog>();
  Simulate(2);
  // The child hears its own trigger but not the collision of the parent's box.
  EXPECT_EQ(sensorLog->events, std::vector<std::string>{"TriggerEnter Floor"});
  EXPECT_EQ(carLog->Count("TriggerEnter Floor"), 1);  // the body's object hears it too
  EXPECT_EQ(carLog->Count("CollisionEnter Floor"), 1);
  // A collider on a child belongs to the body of its parent.
  EXPECT_EQ(box->attachedRigidbody(), car->GetComponent<Rigidbody>());
  // The trigger neither pushes the body nor collides with it.
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
}

// A kinematic body holding only a trigger (a car's sensor) moved by code: its trigger meets
// what it passes, its velocity follows the moves, and made dynamic it falls like any body.
TEST_F(ContactTest, KinematicTriggerOnlyBodyMeetsWhatItPassesAndReportsItsVelocity) {
  StaticBox({0, 0, 0}, {1, 4, 4}, "Wall");
  GameObject* sensor = StaticBox({-3, 0, 0}, {0.5f, 0.5f, 0.5f}, "Sensor", true);
  auto* rb = sensor->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  auto* log = sensor->AddComponent<ContactLog>();
  Simulate(0.1f);
  for (int i = 0; i < 60; ++i) {
    rb->MovePosition(rb->position() + Vector3(0.1f, 0, 0));  // 5 units/s
    // One tick of the fixed step for each move, so every target is reached before the next is set.
    // The velocity is then 0.1 units over a 0.02 s step, which is 5.
    Engine::Tick(Time::kFixedDeltaTime);
    ASSERT_NEAR(rb->velocity().x, 5, 1e-3f) << i;
  }
  // Sixty moves of 0.1 take the sensor from -3 to 3, past the wall.
  EXPECT_NEAR(sensor->transform()->position().x, 3, 1e-3f);
  EXPECT_EQ(log->events, (std::vector<std::string>{"TriggerEnter Wall", "TriggerExit Wall"}));
  // From here gravity moves the body, and its trigger cannot hold it up.
  rb->SetIsKinematic(false);
  Simulate(0.5f);
  EXPECT_LT(sensor->transform()->position().y, -0.5f);
}

// Two balls reach one trigger in the same step: hooks follow creation order, and a hook
// that destroys the other ball at once does not disturb the step.
class Destroyer final : public Behaviour {
  ENG_COMPONENT(Destroyer)
 public:
  std::vector<std::string> seen;
  void OnTriggerEnter(Collider& other) override {
    // Recorded before anything is destroyed, so the list shows exactly which hooks ran.
    seen.push_back(other.name());
    // Destroys the ball that was not just met. When A is reported first, B goes while its own
    // enter is still due in the same step.
    for (const char* victim : {"B", "A"})
      if (GameObject* go = GameObject::Find(victim); go && other.name() != victim)
        DestroyImmediate(go);
  }
};

TEST_F(ContactTest, HooksRunInAStableOrderAndMayDestroyObjects) {
  GameObject* zone = StaticBox({0, 0, 0}, {2, 10, 10}, "Zone", true);
  auto* log = zone->AddComponent<ContactLog>();
  // Both balls have the same x and speed, so they touch the zone in the same step; the 4 units
  // between them in z keep them from touching each other.
  Mover("A", {-3, 0, 2}, {10, 0, 0});
  Mover("B", {-3, 0, -2}, {10, 0, 0});
  Simulate(0.3f);
  EXPECT_EQ(log->events, (std::vector<std::string>{"TriggerEnter A", "TriggerEnter B"}));

  // Clears the first scene so that Find meets one A and one B. The zone is made anew, and log
  // belongs to the old scene and is not read again.
  Engine::Reset();
  zone = StaticBox({0, 0, 0}, {2, 10, 10}, "Zone", true);
  auto* destroyer = zone->AddComponent<Destroyer>();
  Mover("A", {-3, 0, 2}, {10, 0, 0});
  Mover("B", {-3, 0, -2}, {10, 0, 0});
  Simulate(0.5f);
  // B was destroyed before its turn, so its hook must be dropped and not run with a dead collider.
  EXPECT_EQ(destroyer->seen, std::vector<std::string>{"A"});
  EXPECT_EQ(GameObject::Find("B"), nullptr);
}

TEST_F(ContactTest, LeavingTheSimulationEndsTouchingPairs) {
  GameObject* zone = StaticBox({0, 0, 0}, {4, 4, 4}, "Zone", true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  // Starts at rest inside the zone, so the pair can end only through the changes made below.
  GameObject* ball = Mover("Ball", {0, 0, 0}, vec3::zero);
  auto* ballLog = ball->AddComponent<ContactLog>();
  Simulate(0.1f);
  ASSERT_EQ(zoneLog->events, std::vector<std::string>{"TriggerEnter Ball"});
  // Deactivating ends the pair for the zone, which is still active and gets the exit.
  ball->SetActive(false);
  Simulate(0.1f);
  EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
  EXPECT_EQ(ballLog->events.size(), 1u);  // an inactive object hears nothing
  ball->SetActive(true);
  Simulate(0.1f);
  zone->GetComponent<Collider>()->SetEnabled(false);
  Simulate(0.1f);
  // The two enters stand together because the first exit fell while the ball was inactive.
  // Reactivating began a new pair, and disabling the zone's collider ended it with the ball there
  // to hear it.
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter Zone", "TriggerEnter Zone",
                                                       "TriggerExit Zone"}));
}

TEST_F(ContactTest, TurningATouchingColliderIntoATriggerSwapsTheHooks) {
  GameObject* floor = Floor();
  // Placed with its underside exactly on the floor, so it touches from the start.
  GameObject* crate = DynamicBox({0, 0.5f, 0});
  auto* log = crate->AddComponent<ContactLog>();
  Simulate(0.5f);
  floor->GetComponent<Collider>()->SetIsTrigger(true);
  Simulate(0.1f);
  // The solid contact must end before the trigger one begins. There is no TriggerExit because in
  // 0.1 s the crate has barely begun to sink into the floor.
  EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionEnter Floor", "CollisionExit Floor",
                                                   "TriggerEnter Floor"}));
}

}  // namespace
}  // namespace eng::testing
