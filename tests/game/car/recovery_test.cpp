// Car recovery on a road made by the track builder from the content templates: the flip,
// the anti-stuck boost, the ground probes and the pooled hit effects.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/pool/spawn_pool.h"
#include "engine/vehicle/car_controller.h"
#include "game/car/car_anti_stuck.h"
#include "game/car/car_collider.h"
#include "game/car/car_flip.h"
#include "game/car/car_revive_manager.h"
#include "game/car/car_revive_point.h"
#include "game/car/car_spawn.h"
#include "game/car/cars.h"
#include "game/framework/pool_constants.h"
#include "game/framework/pool_utils.h"
#include "game/framework/tags.h"
#include "game/scenes/car_recovery_template.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_host_services.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_info_cache.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "tests/game/game_fixture.h"

namespace test {
namespace {

// The environment variable wins over the path built in at compile time; set but empty counts as
// not set.
std::string SourceDir() {
  const char* d = std::getenv("STUNTWAY_SOURCE_DIR");
  return d && *d ? d : STUNTWAY_SOURCE_DIR_DEFAULT;
}

constexpr float kRoadLength = 60;
// Ground beside the road, clear of it: a car here is off the road.
constexpr float kGroundX = 30;

class RecoveryTest : public GameFixture {
 protected:
  // The order matters: physics has to be in place before colliders are made, the templates
  // registered before the builder looks up "road/plain", and the effect pools created before a hit
  // spawns sparks.
  void SetUp() override {
    GameFixture::SetUp();
    eng::Physics::Install();
    // Cleared here and in TearDown, so that mesh data cached by one test does not reach the next.
    game::RacetrackMeshInfoCache::Instance().Clear();
    game::RacetrackHostServices::SetInstance(nullptr);
    ASSERT_GE(game::RacetrackTemplateFile::RegisterAll(SourceDir() + "/content/templates"), 1);
    Tamsel::PoolUtils::CreateScenePools();

    eng::GameObject* root = eng::GameObject::Create("Track");
    auto* curve = root->CreateChild("Straight")->AddComponent<game::RacetrackCurve>();
    // Length and template have to be set before Build, which makes the road from them.
    curve->Length = kRoadLength;
    curve->Template = "road/plain";
    ASSERT_TRUE(game::RacetrackBuilder::Build(*root->AddComponent<game::Racetrack>(), false));

    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->tag = game::Tags::Ground;
    auto* box = ground->AddComponent<eng::BoxCollider>();
    box->SetSize({20, 1, 20});
    // The box is 1 high and centred at -0.5, so its top lies at y = 0; tests beside the road use
    // their rest heights directly.
    ground->transform()->SetPosition({kGroundX, -0.5f, 20});
    // One frame before the tests start, so they find the scene already running.
    eng::Engine::RunFrames(1);
  }
  void TearDown() override {
    game::RacetrackMeshInfoCache::Instance().Clear();
    GameFixture::TearDown();
  }

  /// Height of the built road's surface at `z` on its centre line.
  static float RoadY(float z) {
    eng::RaycastHit hit;
    // From y = 10 the 20-unit ray reaches down to -10. EXPECT is used because ASSERT needs a
    // function that returns void.
    EXPECT_TRUE(eng::Physics::Raycast({0, 10, z}, -eng::vec3::up, &hit, 20));
    EXPECT_TRUE(hit.collider && hit.collider->CompareTag(game::Tags::Road));
    return hit.point.y;
  }

  static game::Cars* SpawnCar(eng::Vector3 position, eng::Quaternion rotation = eng::Identity()) {
    eng::GameObject* go = eng::Instantiate(eng::Resources::Load("cars/car_0"), position, rotation);
    // A missing template fails the test here and gives null, so callers get null instead of a
    // crash in this function.
    EXPECT_TRUE(go);
    return go ? go->GetComponent<game::Cars>() : nullptr;
  }
  static const eng::BoxCollider* BodyBox(game::Cars* car) {
    return car->transform()->Find("Body")->gameObject()->GetComponent<eng::BoxCollider>();
  }
  static eng::CarController* Vehicle(game::Cars* car) {
    return car->GetComponent<eng::CarController>();
  }
  static eng::Rigidbody* Body(game::Cars* car) { return car->GetComponent<eng::Rigidbody>(); }
  static void Frames(int n) { eng::Engine::RunFrames(n); }
  static void Seconds(float s) { eng::Engine::RunSeconds(s); }
};

TEST_F(RecoveryTest, ACarOnItsRoofOnTheRoadStandsUpFacingWorldForward) {
  const float roadY = RoadY(20);
  // Upside down, heading 70 degrees off the world's forward, its body's top on the road.
  game::Cars* car = SpawnCar({0, 0, 20});
  const eng::BoxCollider* body = BodyBox(car);
  // Height of the body's top above the car's origin. Upside down, the origin sits that far above
  // the road: a centre at 0.5 and a height of 1 would put it 1.0 up. The 0.01 taken off makes the
  // roof touch at once.
  const float top = body->center().y + body->size().y / 2;
  // The right-hand rotation applies first: the car is rolled onto its roof, then turned 70
  // degrees.
  car->transform()->SetPositionAndRotation({0, roadY + top - 0.01f, 20},
                                           eng::Euler(0, 70, 0) * eng::AngleAxis(180, eng::vec3::forward));
  auto* flip = car->GetComponentInChildren<game::CarFlip>();
  ASSERT_TRUE(flip);
  ASSERT_EQ(flip->Wheels.size(), 4u);

  eng::Vector3 before{0};
  int frames = 0;
  // Steps one frame at a time so that `before` ends as the position just ahead of the flip; the
  // lift can then be measured without the fall that follows. The cap of 60 frames ends the loop if
  // no flip comes.
  while (eng::Dot(car->transform()->up(), eng::vec3::up) < 0 && frames < 60) {
    before = car->transform()->position();
    Frames(1);
    ++frames;
  }
  ASSERT_LT(frames, 60) << "never flipped";
  EXPECT_LT(frames, 20) << "flipped as soon as it came to rest";
  const eng::Vector3 after = car->transform()->position();
  EXPECT_NEAR(after.y - before.y, game::CarFlip::Lift, 0.03f);
  EXPECT_NEAR(after.x, before.x, 0.03f);
  EXPECT_NEAR(after.z, before.z, 0.03f);
  // The 70-degree heading is gone: the flip resets the whole rotation instead of just undoing the
  // roll.
  EXPECT_NEAR(eng::Dot(car->transform()->forward(), eng::vec3::forward), 1, 1e-4f);
  EXPECT_NEAR(eng::Dot(car->transform()->up(), eng::vec3::up), 1, 1e-4f);

  // It lands on its wheels and stays so.
  Seconds(2);
  EXPECT_GT(eng::Dot(car->transform()->up(), eng::vec3::up), 0.95f);
  // Four grounded wheels show a real landing, which an upright but hanging car would not pass.
  EXPECT_EQ(Vehicle(car)->GroundedWheelCount(), 4);
}

TEST_F(RecoveryTest, OffTheRoadACarOnItsSideOrRoofIsLeftAlone) {
  struct Row {
    const char* what;
    eng::Quaternion roll;
    bool side;
  } rows[] = {{"on its side", eng::AngleAxis(90, eng::vec3::forward), true},
              {"on its roof on the ground", eng::AngleAxis(180, eng::vec3::forward), false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Spawned first and posed afterwards, because the rest height depends on the size of the body
    // box.
    game::Cars* car = SpawnCar({kGroundX, 0, 20});
    const eng::BoxCollider* body = BodyBox(car);
    // Distance from the origin to the side that touches: half the width when lying on its side,
    // centre plus half the height when on its roof.
    const float rest = r.side ? body->size().x / 2 : body->center().y + body->size().y / 2;
    car->transform()->SetPositionAndRotation({kGroundX, rest + 0.005f, 20}, r.roll);
    const eng::Quaternion placed = car->transform()->rotation();
    Seconds(2);
    EXPECT_FALSE(car->GetComponentInChildren<game::CarFlip>()->IsFlip());
    // q and -q are the same rotation, hence the absolute value. A dot of 0.99 allows about 16
    // degrees of settling, far less than a flip.
    EXPECT_GT(std::fabs(glm::dot(car->transform()->rotation(), placed)), 0.99f) << "not turned";
    EXPECT_LT(car->transform()->position().y, rest + 0.1f) << "not lifted";
    eng::DestroyImmediate(car->gameObject());
  }
}

TEST_F(RecoveryTest, ThrottleOnABodyStuckOnTheRoadBoostsThreeThenTwelveThenOne) {
  const float roadY = RoadY(20);
  // A crest of road under the belly: the wheels hang free, the car cannot move.
  eng::GameObject* crest = eng::GameObject::Create("Crest");
  // The road tag is what makes contact with this box count as being stuck on the road.
  crest->tag = game::Tags::Road;
  crest->AddComponent<eng::BoxCollider>()->SetSize({0.9f, 0.5f, 2});

  struct Row {
    float throttle;
    float firstSecond, afterwards;
  } rows[] = {{1, 3, 12}, {-1, 3, 12}, {0.1f, 1, 1}, {0.2f, 1, 1}};
  // Full throttle boosts in both directions, so the amount matters and not the sign; 0.1 and 0.2
  // are too little and leave the factor at 1.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.throttle);
    // Set again for each row because the previous one moved it away. Half its height of 0.5 puts
    // its top at roadY + 0.5.
    crest->transform()->SetPosition({0, roadY + 0.25f, 20});
    game::Cars* car = SpawnCar({0, 0, 20});
    const eng::BoxCollider* body = BodyBox(car);
    const float bottom = body->center().y - body->size().y / 2;
    // Puts the underside of the body 5 mm above the crest, so it settles onto it almost without a
    // drop.
    car->transform()->SetPosition({0, roadY + 0.5f - bottom + 0.005f, 20});
    eng::CarController* v = Vehicle(car);
    auto* stuck = car->GetComponentInChildren<game::CarAntiStuck>();
    ASSERT_TRUE(stuck);
    Frames(3);
    EXPECT_FLOAT_EQ(stuck->StuckForceMax, 12);
    ASSERT_TRUE(stuck->IsStuck());
    // No wheel may touch: the boost is tested on a car that hangs by its body.
    ASSERT_EQ(v->GroundedWheelCount(), 0);

    v->Throttle = r.throttle;
    // Samples at 0.5, 0.9 and 1.2 s after the throttle: the first two fall within the first
    // second, the third after it.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(v->AntiStuckForceFactor, r.firstSecond);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(v->AntiStuckForceFactor, r.firstSecond);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(v->AntiStuckForceFactor, r.afterwards);
    // The car must still be standing, or the boost would have been sampled on a car that had freed
    // itself.
    EXPECT_LT(eng::Magnitude(Body(car)->velocity()), game::CarAntiStuck::StillSpeed);

    // Taking the crest away leaves the body hanging: back to 1 at once.
    crest->transform()->SetPosition({0, -50, 0});
    Frames(3);
    EXPECT_FALSE(stuck->IsStuck());
    EXPECT_FLOAT_EQ(v->AntiStuckForceFactor, 1);
    eng::DestroyImmediate(car->gameObject());
    Frames(1);
  }
}

TEST_F(RecoveryTest, TheBoostHoldsWhileTheBodyCrossesFromOneRoadPieceToTheNext) {
  // Two pieces of road under the belly; leaving one while on the other is still stuck.
  const float roadY = RoadY(20);
  eng::GameObject* pieces[2];
  for (int i = 0; i < 2; ++i) {
    pieces[i] = eng::GameObject::Create("Crest");
    pieces[i]->tag = game::Tags::Road;
    pieces[i]->AddComponent<eng::BoxCollider>()->SetSize({0.9f, 0.5f, 1});
    // Centres at 19.5 and 20.5 with a length of 1 cover 19..20 and 20..21, so the pieces meet
    // under the middle of the car and both touch it.
    pieces[i]->transform()->SetPosition({0, roadY + 0.25f, 19.5f + i});
  }
  game::Cars* car = SpawnCar({0, 0, 20});
  const eng::BoxCollider* body = BodyBox(car);
  car->transform()->SetPosition(
      {0, roadY + 0.5f - (body->center().y - body->size().y / 2) + 0.005f, 20});
  eng::CarController* v = Vehicle(car);
  v->Throttle = 1;
  Seconds(0.5f);
  ASSERT_FLOAT_EQ(v->AntiStuckForceFactor, 3);
  // Ends one contact while the other lasts. A component that kept just a flag, cleared on any
  // exit, would think the car free here.
  eng::DestroyImmediate(pieces[0]);
  Seconds(0.8f);
  EXPECT_TRUE(car->GetComponentInChildren<game::CarAntiStuck>()->IsStuck());
  // 1.3 s have passed in all but 0.8 s since the piece went. A timer restarted by the loss of
  // contact would still give 3.
  EXPECT_FLOAT_EQ(v->AntiStuckForceFactor, 12);
}

TEST_F(RecoveryTest, AGroundPointSeesRoadOnDefaultOnlyWithinItsRay) {
  const float roadY = RoadY(20);
  eng::GameObject* hidden = eng::GameObject::Create("RoadOnAnotherLayer");
  hidden->tag = game::Tags::Road;
  // The tag is right and the layer is not, so this box tests the ray's layer filter alone.
  hidden->SetLayer(game::CarSensorLayer);
  hidden->AddComponent<eng::BoxCollider>()->SetSize({4, 1, 4});
  hidden->transform()->SetPosition({-30, -0.5f, 20});

  // Road 1.0 below the point is seen and 1.2 below is not, which places the ray's length between
  // the two.
  struct Row {
    const char* what;
    eng::Vector3 at;
    bool ground;
  } rows[] = {{"over the road", {0, roadY + 1.0f, 20}, true},
              {"over nothing", {0, roadY + 1.0f, kRoadLength + 30}, false},
              {"road further than the ray", {0, roadY + 1.2f, 20}, false},
              {"road on another layer", {-30, 0.5f, 20}, false}};
  eng::GameObject* go = eng::GameObject::Create("Point");
  auto* point = go->AddComponent<game::CarRevivePoint>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    go->transform()->SetPosition(r.at);
    // Starts from the opposite of the expected answer, so that a check which left the field alone
    // would fail.
    point->IsGround = !r.ground;
    EXPECT_EQ(point->CheckGround(), r.ground);
  }
  // Ground that is not road keeps the last answer.
  go->transform()->SetPosition({kGroundX, 0.5f, 20});
  // Set to true because the rows above show that a miss turns it false: staying true means
  // ordinary ground was hit and changed nothing.
  point->IsGround = true;
  EXPECT_TRUE(point->CheckGround());
}

TEST_F(RecoveryTest, TheCarsGroundPointsProbeEverySecondUntilReborn) {
  const float roadY = RoadY(20);
  game::Cars* car = SpawnCar({0, roadY, 20});
  auto* manager = car->GetComponentInChildren<game::CarReviveManager>();
  ASSERT_TRUE(manager);
  Seconds(0.5f);
  EXPECT_FALSE(manager->IsGround()) << "the first probe is a second away";
  // 1.1 s in all, just past the first probe.
  Seconds(0.6f);
  EXPECT_EQ(manager->Points.size(), 4u);
  EXPECT_TRUE(manager->IsGround());

  // Off the road the next probe says so.
  car->transform()->SetPosition({0, roadY, kRoadLength + 30});
  // There is no road here to hold the car up, so gravity is switched off to keep it at this
  // height.
  Body(car)->SetUseGravity(false);
  // Slightly more than one interval, so a probe falls inside it wherever the last one was.
  Seconds(1.05f);
  EXPECT_FALSE(manager->IsGround());

  // After Reborn the points probe no more.
  car->Reborn();
  for (auto& p : manager->Points) EXPECT_FALSE(p->IsChecking());
  car->transform()->SetPosition({0, roadY, 20});
  // Two intervals and a half over the road: points that still probed would have turned the answer
  // back to true.
  Seconds(2.5f);
  EXPECT_FALSE(manager->IsGround());
}

TEST_F(RecoveryTest, ThreePointsOnTheRoadAreEnoughOnlyForAPlane) {
  const float roadY = RoadY(20);
  // A plane needs three points on the road, however many it has; another car with four needs all
  // of them. A manager without points is not on the ground.
  struct Row {
    bool plane;
    int onRoad, points;
    bool ground;
  } rows[] = {{true, 3, 3, true},  {true, 3, 4, true},  {false, 3, 4, false},
              {false, 4, 4, true}, {true, 2, 4, false}, {true, 0, 0, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.plane << " " << r.onRoad << "/" << r.points);
    eng::GameObject* go = eng::GameObject::Create("Manager");
    auto* manager = go->AddComponent<game::CarReviveManager>();
    manager->IsPlane = r.plane;
    for (int i = 0; i < r.points; ++i) {
      eng::GameObject* p = go->CreateChild("Point");
      // The first onRoad points stand at z = 20, 21 and so on; the rest start beyond z = 90, well
      // past the road's end at 60.
      const float z = i < r.onRoad ? 20 + i : kRoadLength + 30 + i;
      p->transform()->SetPosition({0, roadY + 0.5f, z});
      // Probed once by hand, so the result is there without waiting for a timed check.
      p->AddComponent<game::CarRevivePoint>()->CheckGround();
    }
    EXPECT_EQ(manager->IsGround(), r.ground);
    eng::DestroyImmediate(go);
  }
}

TEST_F(RecoveryTest, NoseDivesOnTheRoadLogTheContactAndTheirSparksGoBackToThePool) {
  eng::pool::SpawnPool* pool = eng::pool::PoolManager::Get(Tamsel::PoolUtils::POOL_KEY);
  eng::LogCapture log;
  const float roadY = RoadY(20);
  game::Cars* car = SpawnCar({0, 0, 20});
  int dives = 0;
  for (int i = 0; i < 12; ++i) {
    // Nose down by 60 degrees, 3 above the road and already falling, so the body strikes before
    // the wheels.
    car->transform()->SetPositionAndRotation({0, roadY + 3, 20}, eng::Euler(60, 0, 0));
    Body(car)->SetVelocity({0, -6, 0});
    Seconds(1.5f);
    ++dives;
  }
  // Half the dives is enough: how each one lands depends on the physics, and a dive may end
  // without a logged contact.
  EXPECT_GE(log.Count(eng::LogLevel::Info, game::CarCollider::ContactLogPrefix), dives / 2);
  // Lets the sparks of the last dive run out before the pool is counted.
  Seconds(1.5f);
  EXPECT_EQ(pool->CountSpawned(game::PoolConstants::MetalHit), 0) << "every spark went back";
  // Copies made, in use or not. Twelve dives without reuse would need more than four.
  EXPECT_LE(pool->CountTotal(game::PoolConstants::MetalHit), 4) << "and was reused";
}

TEST_F(RecoveryTest, HitsOfATemplateWithoutATimerOfItsOwnGoBackAfterASecond) {
  // The set-up function adds nothing, so the copies have no component that could send them back;
  // the return has to come from the hitter.
  eng::Resources::Register("PlainHit", [](eng::GameObject&) {});
  eng::GameObject* go = eng::GameObject::Create("Hitter");
  auto* hitter = go->AddComponent<game::CarCollider>();
  hitter->HitTemplate = eng::Resources::Load("PlainHit");
  eng::pool::SpawnPool* pool = eng::pool::PoolManager::Get(Tamsel::PoolUtils::POOL_KEY);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(hitter->SpawnHit({0, 1, 0}, eng::Identity()));
    // Just over the one second a copy stays out, so each hit finds the previous copy free again.
    Seconds(1.1f);
    EXPECT_EQ(pool->CountSpawned("PlainHit"), 0);
  }
  // Five hits, one copy: each took the one that had come back.
  EXPECT_EQ(pool->CountTotal("PlainHit"), 1);

  // Without an effect pool the copies are destroyed instead.
  eng::DestroyImmediate(pool->gameObject());
  eng::Transform* copy = hitter->SpawnHit({0, 1, 0}, eng::Identity());
  ASSERT_TRUE(copy);
  // A handle, because a plain pointer could not tell that the copy had been destroyed.
  eng::Handle<eng::GameObject> held(copy->gameObject());
  Seconds(1.1f);
  EXPECT_FALSE(held);
}

TEST_F(RecoveryTest, TheSpawnerPlacesAFreshUnrotatedCopy) {
  // The source is turned 45 degrees and the spawner 90, so an unrotated copy can have taken its
  // rotation from neither.
  game::Cars* car = SpawnCar({0, RoadY(20), 20}, eng::Euler(0, 45, 0));
  eng::GameObject* go = eng::GameObject::Create("Spawner");
  go->transform()->SetPositionAndRotation({3, 2, 5}, eng::Euler(0, 90, 0));
  game::Cars* copy = go->AddComponent<game::CarSpawn>()->Spawn(car);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, car);
  EXPECT_NEAR(eng::Distance(copy->transform()->position(), {3, 2, 5}), 0, 1e-5f);
  EXPECT_NEAR(std::fabs(glm::dot(copy->transform()->rotation(), eng::Identity())), 1, 1e-5f);
  // Nothing to copy gives null instead of a crash.
  EXPECT_EQ(go->GetComponent<game::CarSpawn>()->Spawn(nullptr), nullptr);
}

}  // namespace
}  // namespace test
