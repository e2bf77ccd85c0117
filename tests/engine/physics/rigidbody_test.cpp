/*
 * Checks how bodies move, rest, sleep and get reported when driven through Rigidbody, Transform
 * and the engine's clock. A typical test spawns objects with the fixture's helpers, sets the body
 * up, advances time with Simulate or single fixed-length ticks, then reads the pose, velocity or
 * contact log. Single ticks are used where the result of one step matters, Simulate where things
 * need time to settle. Tests that loop over cases call Engine::Reset first in each pass, so that
 * no body from the previous case takes part. The last two tests check that colliders leave the
 * world with their scene and on a reset.
 */
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallsAndRestsOnTheFloor) {
  Floor();
  GameObject* ball = Ball({0, 5, 0});
  // The fall of 4.5 units takes a little under 1 s, which leaves about 2 s for the ball to settle.
  Simulate(3);
  auto* rb = ball->GetComponent<Rigidbody>();
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  EXPECT_LT(Magnitude(rb->velocity()), 0.05f);
}

// One step of 0.02 s after one push of (10, 0, 0) on a 2 kg body without gravity.
TEST_F(RigidbodyTest, ForceModesScaleByMassAndTime) {
  struct Row {
    ForceMode mode;
    // For 2 kg and 0.02 s the rows come to 0.1, 0.2, 5 and 10: only the first two depend on the
    // step, only Force and Impulse on the mass.
    float expected;
  } rows[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},  // F/m over the step
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},  // whatever the mass
  };
  for (const Row& row : rows) {
    Engine::Reset();
    GameObject* go = DynamicBox({0, 10, 0}, {1, 1, 1}, 2);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Physics::SyncTransforms();
    rb->AddForce({10, 0, 0}, row.mode);
    Engine::Tick(Time::kFixedDeltaTime);
    EXPECT_NEAR(rb->velocity().x, row.expected, 1e-3f) << static_cast<int>(row.mode);
  }
}

TEST_F(RigidbodyTest, RelativeForceUsesTheBodyAxes) {
  GameObject* go = DynamicBox({0, 10, 0});
  go->transform()->SetRotation(Euler(0, 90, 0));  // local forward is world +X
  auto* rb = go->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // The rotation was set on the transform, so it is brought over to the body before forces are
  // given in the body's axes.
  Physics::SyncTransforms();
  rb->AddRelativeForce({0, 0, 20}, ForceMode::VelocityChange);
  rb->AddRelativeForce({0, 3, 0}, ForceMode::VelocityChange);
  // Read without a tick: a velocity change shows at once.
  EXPECT_NEAR(rb->velocity().x, 20, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 3, 1e-3f);
  EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndPushesWhatItMovesInto) {
  Floor();
  GameObject* pusher = DynamicBox({0, 0.5f, 0}, {1, 1, 1}, 1, "Pusher");
  auto* k = pusher->GetComponent<Rigidbody>();
  k->SetIsKinematic(true);
  // The crate's near face is at x = 1.1 and the pusher's front at 0.5, so the pusher travels 0.6
  // before it touches.
  GameObject* crate = DynamicBox({1.6f, 0.5f, 0});
  Simulate(0.5f);
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f);
  for (int i = 0; i < 50; ++i) {
    // Each target builds on the pose the last step reached, so there must be one tick per move: 50
    // x 0.05 = 2.5 in all.
    k->MovePosition(k->position() + Vector3(0.05f, 0, 0));  // 2.5 units/s
    Engine::Tick(Time::kFixedDeltaTime);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2.5f, 1e-3f);
  // The pusher's front ends at x = 3. A crate still touching it would be centred near 3.5; the
  // lower bound allows for contact tolerance while ruling out a crate left at 1.6.
  EXPECT_GT(crate->transform()->position().x, 2.9f);
}

// Moving the transform by code teleports the body; its velocity goes unless set meanwhile.
TEST_F(RigidbodyTest, TeleportDropsVelocityUnlessSet) {
  for (bool setVelocity : {false, true}) {
    Engine::Reset();
    GameObject* go = Ball({0, 50, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetVelocity({8, 0, 0});
    // Half a second of falling builds up about 4.9 units/s, far more than the 0.196 of a single
    // step, so leftover speed would show in the check on v.y.
    Simulate(0.5f);
    go->transform()->SetPosition({0, 100, 0});
    // The velocity is set after the teleport and before the next tick; that order is what lets it
    // survive.
    if (setVelocity) rb->SetVelocity({0, 0, 3});
    Engine::Tick(Time::kFixedDeltaTime);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, 0, 1e-4f) << setVelocity;
    EXPECT_NEAR(v.z, setVelocity ? 3.0f : 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, -9.81f * Time::kFixedDeltaTime, 1e-3f);  // one step of gravity only
    EXPECT_GT(go->transform()->position().y, 99.9f);
  }
}

TEST_F(RigidbodyTest, TeleportLeavesNoGhostContacts) {
  GameObject* floor = Floor();
  GameObject* crate = DynamicBox({0, 0.5f, 0}, {1, 1, 1}, 5);
  auto* log = crate->AddComponent<ContactLog>();
  floor->AddComponent<ContactLog>();
  Simulate(1);
  ASSERT_EQ(log->Count("CollisionEnter Floor"), 1);
  // A revive-style move: zero velocity, then a new pose far above and turned over.
  auto* rb = crate->GetComponent<Rigidbody>();
  rb->SetVelocity(vec3::zero);
  crate->transform()->SetPositionAndRotation({0, 20, 0}, Euler(180, 0, 0));
  for (int i = 0; i < 5; ++i) {
    Engine::Tick(Time::kFixedDeltaTime);
    // A contact kept from the old place on the floor would push the crate upwards here.
    EXPECT_LE(rb->velocity().y, 0.0f);  // nothing pushes it up
  }
  // The exit is reported although the crate left by teleport, and only once over the five steps.
  EXPECT_EQ(log->Count("CollisionExit Floor"), 1);
  EXPECT_NEAR(Angle(crate->transform()->rotation(), Euler(180, 0, 0)), 0, 0.1f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBody) {
  Floor();
  GameObject* cart = GameObject::Create("Cart");
  cart->transform()->SetPosition({0, 3, 0});
  auto* rb = cart->AddComponent<Rigidbody>();
  for (float x : {-2.0f, 2.0f}) {
    GameObject* wheel = cart->CreateChild("Part");
    wheel->transform()->SetLocalPosition({x, 0, 0});
    // The parts have no body of their own, so their colliders attach to the cart's.
    wheel->AddComponent<BoxCollider>();
  }
  Simulate(3);
  for (Transform* part : cart->transform()->children()) {
    EXPECT_EQ(part->gameObject()->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(part->position().y, 0.5f, 0.03f);
  }
  EXPECT_NEAR(rb->worldCenterOfMass().x, 0, 1e-3f);  // between the two parts
  // Rays and contacts tell the parts apart.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, vec3::down, &hit));
  // Children keep their order of creation, so index 1 is the part at x = 2, under the ray.
  EXPECT_EQ(hit.collider, cart->transform()->GetChild(1)->gameObject()->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(Angle(cart->transform()->rotation(), Identity()), 0, 0.5f);
}

TEST_F(RigidbodyTest, InterpolatedTransformTrailsThePhysicsPose) {
  GameObject* go = Ball({0, 10, 0});
  auto* rb = go->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  rb->SetVelocity({6, 0, 0});
  for (int i = 0; i < 40; ++i) {
    // A frame of 1/60 s is shorter than the 0.02 s step, so some frames run no step and the shown
    // pose has to lie between two physics poses.
    Engine::Tick(1.0f / 60);
    float shown = go->transform()->position().x;
    float sim = rb->position().x;
    EXPECT_LE(shown, sim + 1e-4f);
    // The shown pose may lag by at most one step of travel, 6 x 0.02 = 0.12.
    EXPECT_GE(shown, sim - 6 * Time::kFixedDeltaTime - 1e-4f);
  }
}

TEST_F(RigidbodyTest, SlowFrameRunsAtMostTheCappedSteps) {
  Ball({0, 10, 0});
  long before = Physics::StepCount();
  Engine::Tick(Time::kMaximumDeltaTime);  // 16 steps' worth of time
  EXPECT_EQ(Physics::StepCount() - before, Engine::kMaxFixedStepsPerFrame);
}

TEST_F(RigidbodyTest, ClonesCopySettingsAndSimulateApart) {
  Resources::Register("test/crate", [](GameObject& root) {
    root.AddComponent<BoxCollider>();
    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(7);
    rb->SetUseGravity(false);
  });
  GameObject* tmpl = Resources::Load("test/crate");
  GameObject* a = Instantiate(tmpl, Vector3(0, 5, 0), Identity());
  GameObject* b = Instantiate(tmpl, Vector3(5, 5, 0), Identity());
  // Only one clone is set moving; if the two shared any state, the other would drift from z = 0.
  a->GetComponent<Rigidbody>()->SetVelocity({0, 0, 2});
  Simulate(1);
  EXPECT_EQ(b->GetComponent<Rigidbody>()->mass(), 7);
  EXPECT_NEAR(a->transform()->position().z, 2, 0.05f);
  EXPECT_NEAR(b->transform()->position().z, 0, 1e-4f);
  Resources::Reset();
}

TEST_F(RigidbodyTest, RestingBodySleepsAndWakesOnAPush) {
  Floor();
  GameObject* crate = DynamicBox({0, 0.5f, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  Simulate(4);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  // Awake already before any step has run.
  EXPECT_FALSE(rb->IsSleeping());
  Simulate(0.2f);
  EXPECT_GT(crate->transform()->position().z, 0.3f);
}

// Bodies touching each other sleep and wake together, among many static objects.
TEST_F(RigidbodyTest, AStackSleepsAsOneAndAPushOnTopWakesIt) {
  Floor();
  // The posts are added between the two bodies of the stack, so the bodies are not neighbours in
  // creation order. They stand at z = 10, touching nothing that moves.
  for (int i = 0; i < 20; ++i) StaticBox({10.0f + 2 * i, 0.5f, 10}, {1, 1, 1}, "Post");
  GameObject* bottom = DynamicBox({0, 0.5f, 0}, {1, 1, 1}, 1, "Bottom");
  for (int i = 0; i < 20; ++i) StaticBox({-10.0f - 2 * i, 0.5f, 10}, {1, 1, 1}, "Post");
  GameObject* top = DynamicBox({0, 1.5f, 0}, {1, 1, 1}, 1, "Top");
  // This crate shares only the floor with the stack. It must sleep on when the stack wakes, as a
  // static object does not link the bodies resting on it.
  GameObject* apart = DynamicBox({5, 0.5f, 0}, {1, 1, 1}, 1, "Apart");
  auto* rbBottom = bottom->GetComponent<Rigidbody>();
  auto* rbTop = top->GetComponent<Rigidbody>();
  auto* rbApart = apart->GetComponent<Rigidbody>();
  Simulate(4);
  ASSERT_TRUE(rbBottom->IsSleeping());
  ASSERT_TRUE(rbTop->IsSleeping());
  ASSERT_TRUE(rbApart->IsSleeping());
  // The push lifts the top crate by barely 0.013 (v² / 2g), so it lands back on the stack.
  rbTop->AddForce({0, 0.5f, 0}, ForceMode::VelocityChange);
  Engine::Tick(Time::kFixedDeltaTime);
  EXPECT_FALSE(rbBottom->IsSleeping());  // woken through the contact
  EXPECT_TRUE(rbApart->IsSleeping());
  Simulate(4);
  EXPECT_TRUE(rbBottom->IsSleeping());
  EXPECT_TRUE(rbTop->IsSleeping());
  EXPECT_NEAR(top->transform()->position().y, 1.5f, 0.05f);
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedWithAMessage) {
  GameObject* go = DynamicBox({0, 1, 0});
  auto* rb = go->GetComponent<Rigidbody>();
  LogCapture log;
  rb->SetMass(0);
  rb->SetMass(NAN);
  rb->SetVelocity({NAN, 0, 0});
  EXPECT_EQ(rb->mass(), 1);
  EXPECT_EQ(rb->velocity(), vec3::zero);
  // One error for each of the three refused calls, while mass and velocity keep their earlier
  // values.
  EXPECT_EQ(log.Count(LogLevel::Error, "Rigidbody on 'Crate'"), 3);
}

TEST_F(RigidbodyTest, SceneLoadTakesItsCollidersAlong) {
  SceneManager::Register("PhysicsA", 90, [] {
    Floor();
    Ball({0, 0.5f, 0});
  });
  SceneManager::Register("PhysicsB", 91, [] {});
  SceneManager::LoadScene("PhysicsA");
  Simulate(0.5f);
  // This hit shows that the first scene's colliders were there, which gives the miss after the
  // second load its meaning.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, vec3::down));
  SceneManager::LoadScene("PhysicsB");
  Simulate(0.5f);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, vec3::down));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 50).empty());
}

TEST_F(RigidbodyTest, ResetEmptiesTheWorld) {
  Floor();
  Ball({0, 3, 0});
  Simulate(0.1f);
  Engine::Reset();
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, vec3::down));
  // The step counter starts again from zero as well, though steps ran before the reset.
  EXPECT_EQ(Physics::StepCount(), 0);
}

}  // namespace
}  // namespace eng::testing
