/*
 * Checks what rays and sphere overlaps report against a small world with known distances. The
 * QueryTest cases share three walls in a row along +Z, one on its own layer and one a trigger, so
 * changing the mask, the trigger setting or the distance changes which names come back. The shape
 * test clears the world for each row and builds one collider at the origin instead. Several tests
 * edit an object and query again with no simulation step between, since a query has to answer for
 * the present state. Others hold the buffer-filling and batched calls to the answers of the plain
 * ones.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with the wall
    // pointers unset.
    ASSERT_TRUE(Physics::SetLayerName(8, "Coins"));
    // Three walls along +Z at 5, 10 and 15; the middle one on "Coins", the last a trigger.
    near_ = StaticBox({0, 0, 5}, {4, 4, 1}, "Near");
    // The walls are 1 thick and centred on their z, so a ray from the origin meets their faces at
    // 4.5, 9.5 and 14.5. Across, they span -2 to 2 in x and y.
    mid_ = StaticBox({0, 0, 10}, {4, 4, 1}, "Mid");
    mid_->SetLayer(8);
    far_ = StaticBox({0, 0, 15}, {4, 4, 1}, "Far", true);
  }
  // Sorting makes the comparison independent of the order in which hits are returned. Duplicates
  // stay in, so a collider reported twice fails the match.
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->name());
    std::sort(out.begin(), out.end());
    return out;
  }
  GameObject *near_, *mid_, *far_;
};

TEST_F(QueryTest, RaysHonourMasksTriggersAndDistance) {
  const LayerMask coins = Physics::GetMask({"Coins"});
  const LayerMask def = Physics::GetMask({"Default"});
  struct Row {
    LayerMask mask;
    QueryTriggers triggers;
    // With faces at 4.5, 9.5 and 14.5, a limit of 9 reaches only the first wall and a limit of 4
    // stops short of it.
    float maxDistance;
    const char* nearest;  // "" for no hit
    // Must be listed alphabetically, because it is compared with the sorted result of Names.
    std::vector<std::string> all;
  } rows[] = {
      {Physics::kAllLayers, QueryTriggers::Collide, INFINITY, "Near", {"Far", "Mid", "Near"}},
      {coins, QueryTriggers::Collide, INFINITY, "Mid", {"Mid"}},
      {def, QueryTriggers::Collide, INFINITY, "Near", {"Far", "Near"}},
      {def, QueryTriggers::Ignore, INFINITY, "Near", {"Near"}},
      {Physics::kAllLayers, QueryTriggers::Collide, 9, "Near", {"Near"}},
      {Physics::kAllLayers, QueryTriggers::Collide, 4, "", {}},
      {0, QueryTriggers::Collide, INFINITY, "", {}},
  };
  for (const Row& row : rows) {
    RaycastHit hit;
    bool any =
        Physics::Raycast({0, 0, 0}, vec3::forward, &hit, row.maxDistance, row.mask, row.triggers);
    // The hit is read only when the cast succeeded; a miss becomes an empty string to match the
    // table.
    EXPECT_EQ(any ? hit.collider->name() : std::string(), row.nearest) << row.mask;
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, vec3::forward, row.maxDistance, row.mask,
                                        row.triggers)),
              row.all)
        << row.mask;
  }
}

TEST_F(QueryTest, HitDescribesTheSurface) {
  RaycastHit hit;
  // The direction has length 2, yet the distance below is 4.5 and not 2.25: it is measured in
  // world units, not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({1, 1, 0}, {0, 0, 2}, &hit));  // direction need not be unit
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The normal points out of the wall, back towards the ray's origin.
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.transform(), near_->transform());
  // StaticBox adds no Rigidbody, so there is none to report.
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.triangleIndex, -1);
}

// Rays straight down onto each kind of shape, placed with its top at a known height.
using ShapeRayTest = PhysicsTest;
TEST_F(ShapeRayTest, RaysMeetEveryShapeWhereItsSurfaceIs) {
  struct Row {
    const char* what;
    std::function<void(GameObject*)> build;
    Vector3 origin;  // the ray goes down from here
    // Off the axis the height follows the curve: a sphere of radius 2 hit at x = 1.2 gives sqrt(4
    // - 1.44) = 1.6.
    float top;       // height of the surface below the origin; NAN: a miss
  } rows[] = {
      {"box",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
       },
       {0.9f, 5, 0},
       0.5f},
      {"box edge miss",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
       },
       {1.1f, 5, 0},
       NAN},
      {"scaled box",
       [](GameObject* g) {
         g->transform()->SetLocalScale({3, 2, 1});
         // The scale applies to the offset as well as to the unit box: the centre rises to 0.5 and
         // the half height becomes 1, so the top is at 1.5. In x the half width is 1.5, which the
         // ray at 1.4 still meets.
         g->AddComponent<BoxCollider>()->SetCenter({0, 0.25f, 0});
       },
       {1.4f, 5, 0},
       1.5f},
      {"turned box",
       [](GameObject* g) {
         // Turned by 45 degrees, the unit box has an edge on top, half a diagonal up: sqrt(2) / 2
         // = 0.7071.
         g->transform()->SetRotation(Euler(0, 0, 45));
         g->AddComponent<BoxCollider>();
       },
       {0, 5, 0},
       0.7071f},
      {"sphere",
       [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(2); },
       {0, 5, 0},
       2},
      {"sphere side",
       [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(2); },
       {1.2f, 5, 0},
       1.6f},
      {"upright capsule",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->SetRadius(0.5f);
         // The height includes both caps, so the top is at half of it, 1.5, and not at 1.5 plus
         // the radius.
         c->SetHeight(3);
       },
       {0, 5, 0},
       1.5f},
      {"lying capsule, side",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3);
         // Direction 0 lays the capsule along X. Its straight part then runs from x = -1 to 1 (1.5
         // minus the radius), so the ray at 0.8 meets the side at the full radius.
         c->SetDirection(0);
       },
       {0.8f, 5, 0},
       0.5f},
      {"lying capsule, cap",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3);
         // The cap is centred at x = 1, so the ray at 1.3 is 0.3 off it and meets the surface at
         // sqrt(0.25 - 0.09) = 0.4.
         c->SetDirection(0);
       },
       {1.3f, 5, 0},
       0.4f},
      {"convex hull",
       [](GameObject* g) {
         auto* m = g->AddComponent<MeshCollider>();
         m->SetConvex(true);
         // The triangle list is empty: a convex collider is built from the points alone. They form
         // a pyramid whose tip, at y = 2, is where the ray comes down.
         m->SetMesh({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 2, 0}}, {});
       },
       {0, 5, 0},
       2},
  };
  for (const Row& row : rows) {
    // Every row builds at the origin, so the earlier shape has to go first; the check for exactly
    // one hit depends on it.
    Engine::Reset();
    row.build(GameObject::Create(row.what));
    RaycastHit hit;
    bool any = Physics::Raycast(row.origin, vec3::down, &hit, 10);
    // NAN compares unequal even to itself, so the miss marker needs isnan.
    if (std::isnan(row.top)) {
      EXPECT_FALSE(any) << row.what;
      continue;
    }
    ASSERT_TRUE(any) << row.what;
    EXPECT_NEAR(hit.point.y, row.top, 0.05f) << row.what;  // hulls keep a small margin
    EXPECT_GT(hit.normal.y, 0.1f) << row.what;
    EXPECT_EQ(Physics::RaycastAll(row.origin, vec3::down, 10).size(), 1u) << row.what;
  }
}

TEST_F(QueryTest, RayFromInsideAColliderDoesNotHitIt) {
  RaycastHit hit;
  // The ray starts at the centre of the first wall, which spans z from 4.5 to 5.5, so the next
  // wall is the nearest hit.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, vec3::forward, &hit));
  EXPECT_EQ(hit.collider->name(), "Mid");
}

TEST_F(QueryTest, BadRaysHitNothingAndSayWhy) {
  // The capture has to exist before the bad casts, or their messages would not be counted.
  LogCapture log;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, vec3::zero));
  EXPECT_TRUE(Physics::RaycastAll({NAN, 0, 0}, vec3::forward).empty());
  EXPECT_LE(log.Count(LogLevel::Warning, "ray cast"), 1);  // told once, not every frame
}

TEST_F(QueryTest, QueriesSeeObjectsMovedByCodeAtOnce) {
  // No step runs between the move and the query. The wall's face is now at 2 - 0.5 = 1.5.
  near_->transform()->SetPosition({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, &hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  near_->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, &hit));
  EXPECT_EQ(hit.collider->name(), "Mid");
}

// Queries between which only one thing changes: each must see it, though the world skips
// whatever did not change since the query before.
TEST_F(QueryTest, QueriesSeeEachChangeSinceTheLastOne) {
  GameObject* holder = GameObject::Create("Holder");
  // The holder is still at the origin, so parenting leaves the wall in place and later moves of
  // the holder carry it along.
  near_->transform()->SetParent(holder->transform());
  const LayerMask def = Physics::GetMask({"Default"});
  auto nearest = [&] {
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, vec3::forward, &hit, INFINITY, def) ? hit.collider->name()
                                                                           : std::string();
  };
  // The rows run in order and each starts from the state the one before left, so they can't be
  // reordered or dropped singly.
  struct Row {
    const char* what;
    std::function<void()> change;
    const char* nearest;
  } rows[] = {
      {"nothing", [] {}, "Near"},
      {"the parent moves the child away",
       [&] {
         holder->transform()->SetPosition({0, 50, 0});
       },
       "Far"},
      {"the parent moves it back",
       [&] {
         holder->transform()->SetPosition({0, 0, 0});
       },
       "Near"},
      {"its layer leaves the mask, nothing moves", [&] { near_->SetLayer(8); }, "Far"},
      {"its layer comes back", [&] { near_->SetLayer(0); }, "Near"},
      {"its collider is disabled", [&] { near_->GetComponent<BoxCollider>()->SetEnabled(false); },
       "Far"},
      {"and enabled again", [&] { near_->GetComponent<BoxCollider>()->SetEnabled(true); }, "Near"},
      {"its centre moves off the ray",
       [&] {
         // The box now spans y from 1 to 5 and the ray at y = 0 passes beneath it.
         near_->GetComponent<BoxCollider>()->SetCenter({0, 3, 0});
       },
       "Far"},
  };
  // Default mask: "Mid" is on Coins and "Far" on Default; "Far" is the trigger behind.
  for (const Row& row : rows) {
    row.change();
    EXPECT_EQ(nearest(), row.nearest) << row.what;
    // Nothing changed since the line above, so this catches an answer that is right only on the
    // first query after a change.
    EXPECT_EQ(nearest(), row.nearest) << row.what << ", asked again";
  }
}

TEST_F(QueryTest, TriggersOnABodyFollowItThroughSteps) {
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* sensor = car->CreateChild("Sensor");
  sensor->AddComponent<BoxCollider>()->SetIsTrigger(true);
  // The repeated 40 covers a step in which the body is told to move but stays where it is.
  for (float x : {30.0f, 40.0f, 40.0f}) {
    car->GetComponent<Rigidbody>()->MovePosition({x, 0, 0});
    Simulate(0.02f);
    std::vector<Collider*> found;
    Physics::OverlapSphere({x, 0, 0}, 0.1f, found);
    // Exactly one result: the sensor is found at its new place, and only once.
    ASSERT_EQ(found.size(), 1u) << x;
    EXPECT_EQ(found[0]->gameObject(), sensor);
  }
}

TEST_F(QueryTest, BufferFormsAnswerAsTheReturningOnesAndForgetTheLastAnswer) {
  // The buffer starts with entries in it, so a call that appended instead of replacing would show.
  std::vector<RaycastHit> hits(5);
  RayQuery q;
  q.direction = vec3::forward;
  Physics::RaycastAll(q, hits);
  EXPECT_EQ(Names(hits), Names(Physics::RaycastAll(q)));
  q.origin = {0, 50, 0};
  Physics::RaycastAll(q, hits);
  EXPECT_TRUE(hits.empty());
  std::vector<Collider*> found(3, nullptr);
  // The sphere reaches from z = 4.8 to 15.2 and so touches all three walls. The vectors are
  // compared unsorted, so both forms must also agree on the order.
  Physics::OverlapSphere({0, 0, 10}, 5.2f, found);
  EXPECT_EQ(found, Physics::OverlapSphere({0, 0, 10}, 5.2f));
  Physics::OverlapSphere({0, 500, 0}, 1, found);
  EXPECT_TRUE(found.empty());
}

TEST_F(QueryTest, RayCanSkipOneBody) {
  // The car spans z from 1.5 to 2.5, in front of the first wall, and hides it until its body is
  // ignored.
  GameObject* car = DynamicBox({0, 0, 2}, {1, 1, 1}, 1, "Car");
  car->GetComponent<Rigidbody>()->SetUseGravity(false);
  RayQuery q;
  q.direction = vec3::forward;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(q, &hit));
  EXPECT_EQ(hit.collider->name(), "Car");
  EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
  q.ignoreBody = car->GetComponent<Rigidbody>();
  ASSERT_TRUE(Physics::Raycast(q, &hit));
  EXPECT_EQ(hit.collider->name(), "Near");
}

// Rays asked together get what each would get alone, however far apart they lie.
TEST_F(QueryTest, RaysAskedTogetherAnswerAsEachAlone) {
  GameObject* car = DynamicBox({0, 0, 2}, {1, 1, 1}, 1, "Car");
  // Gravity would let the car sink during the step below, away from the height the rays are aimed
  // at.
  car->GetComponent<Rigidbody>()->SetUseGravity(false);
  Simulate(0.1f);  // the walls settle in the broadphase's fixed set, the car and trigger not
  auto ray = [](Vector3 origin, Vector3 direction, float maxDistance = INFINITY) {
    RayQuery q;
    q.origin = origin;
    q.direction = direction;
    q.maxDistance = maxDistance;
    return q;
  };
  std::vector<RayQuery> queries = {
      ray({0, 0, 0}, vec3::forward),            // the car
      ray({0, 0, 0}, vec3::forward, 1),         // short of it
      ray({1.5f, 0, 20}, -vec3::forward),       // the far trigger, from behind
      ray({0, 0, 10}, vec3::forward),           // from inside the middle wall
      ray({0, 0, 0}, Vector3(0)),               // no direction
      ray({30, 0, 0}, vec3::right),             // nothing that way
      ray({0, 0, 7}, Vector3(0, 0.2f, 1), 20),  // a slanted one
  };
  // Copies of earlier queries with one field changed take indices 7, 8 and 9, which the checks at
  // the end use. The standard requires push_back to cope with an element of the same vector, even
  // when it reallocates.
  queries.push_back(queries[0]);
  queries.back().ignoreBody = car->GetComponent<Rigidbody>();
  queries.push_back(queries[2]);
  queries.back().triggers = QueryTriggers::Ignore;
  queries.push_back(queries[0]);
  queries.back().layerMask = Physics::GetMask({"Coins"});

  // There is one slot per query, and answers are matched to queries by index.
  std::vector<RaycastHit> together(queries.size());
  Physics::RaycastEach(queries, together);
  for (size_t i = 0; i < queries.size(); ++i) {
    RaycastHit alone;
    const bool any = Physics::Raycast(queries[i], &alone);
    // A miss has to leave a null collider in its slot, as the batched call is given no other place
    // to report it.
    ASSERT_EQ(together[i].collider, any ? alone.collider : nullptr) << i;
    if (!any) continue;
    // These comparisons allow no tolerance: both paths must arrive at exactly the same floats.
    EXPECT_EQ(together[i].point, alone.point) << i;
    EXPECT_EQ(together[i].normal, alone.normal) << i;
    EXPECT_EQ(together[i].distance, alone.distance) << i;
  }
  // Fixed names guard against both forms being wrong in the same way.
  EXPECT_EQ(together[0].collider->name(), "Car");
  EXPECT_EQ(together[7].collider->name(), "Near");
  EXPECT_EQ(together[2].collider->name(), "Far");
  EXPECT_EQ(together[8].collider->name(), "Mid");
  EXPECT_EQ(together[9].collider->name(), "Mid");
}

TEST_F(QueryTest, SphereOverlapFindsWhatItTouches) {
  const LayerMask coins = Physics::GetMask({"Coins"});
  for (float z : {6.85f, 7.15f}) {
    // At y = 20 the coins are clear of the walls. The second one's near face is at 7.15 - 0.1 =
    // 7.05, just outside the radius of 7.
    GameObject* coin = StaticBox({0, 20, z}, {0.2f, 0.2f, 0.2f}, "Coin", true);
    coin->SetLayer(8);
    coin->tag = "Coins";
  }
  std::vector<Collider*> found = Physics::OverlapSphere({0, 20, 0}, 7, coins);
  ASSERT_EQ(found.size(), 1u);  // the coin 6.85 away (its near face at 6.75), not 7.15
  EXPECT_NEAR(found[0]->transform()->position().z, 6.85f, 1e-4f);
  EXPECT_TRUE(Physics::OverlapSphere({0, 20, 0}, 7, coins, QueryTriggers::Ignore).empty());
  // Around the walls: every layer, each collider once.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 5.2f).size(), 3u);
  // The middle wall is on the other layer, which leaves the first wall and the trigger.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 5.2f, Physics::GetMask({"Default"})).size(), 2u);
}

}  // namespace
}  // namespace eng::testing
