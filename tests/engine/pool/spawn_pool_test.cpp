/*
 * Checks that a pool hands out instances, takes them back for reuse and reports misuse. Each test
 * starts with a registered "Spark" template carrying a Probe and with an empty pool; the template
 * must be added as an item, or be spawned directly, before the pool can serve it by name. The
 * Probe's counters show when an instance really wakes, is enabled or is disabled. Delays are
 * driven by running whole frames.
 */
#include "engine/pool/spawn_pool.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "tests/support/fresh_test.h"

namespace eng::pool {
namespace {

/// Counts its hooks, to see when a pooled instance wakes up.
class Probe : public Behaviour {
  ENG_COMPONENT(Probe)
 public:
  Probe() = default;
  Probe(const Probe&) = default;
  int awakes = 0, enables = 0, disables = 0;
  Vector3 positionAtEnable{0, 0, 0};
  void Awake() override { ++awakes; }
  void OnEnable() override {
    ++enables;
    // Recorded at the moment of enabling, so a pose set only after activation would be caught.
    positionAtEnable = transform()->position();
  }
  void OnDisable() override { ++disables; }
};

class PoolTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    Resources::Register("Spark", [](GameObject& root) { root.AddComponent<Probe>(); });
    pool = PoolManager::Create("Pools");
  }
  SpawnPool* pool = nullptr;
};

TEST_F(PoolTest, SpawnActivatesAtThePoseAndDespawnKeepsTheInstanceForReuse) {
  pool->AddItem(Resources::Load("Spark"), {.preload = 2});
  EXPECT_EQ(pool->CountTotal("Spark"), 2);
  EXPECT_EQ(pool->CountSpawned("Spark"), 0);
  Transform* a = pool->Spawn("Spark", {1, 2, 3}, Euler(0, 90, 0));
  ASSERT_TRUE(a);
  auto* probe = a->gameObject()->GetComponent<Probe>();
  EXPECT_EQ(probe->awakes, 1);  // preloaded instances sleep until their first spawn
  EXPECT_EQ(probe->positionAtEnable, Vector3(1, 2, 3));
  EXPECT_EQ(a->gameObject()->name, "Spark");
  EXPECT_TRUE(a->gameObject()->activeSelf());
  pool->Despawn(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  pool->Despawn(a);  // twice: nothing more
  // The second despawn must not disable the instance again.
  EXPECT_EQ(probe->disables, 1);
  EXPECT_EQ(pool->Spawn("Spark", {0, 0, 0}, Identity()), a);  // reused
  // Growth: more at once than preloaded.
  for (int i = 0; i < 3; ++i) pool->Spawn("Spark", {0, 0, 0}, Identity());
  // One instance is already out and three more follow: the spare preloaded one and two newly made,
  // which gives 4.
  EXPECT_EQ(pool->CountSpawned("Spark"), 4);
  EXPECT_EQ(pool->CountTotal("Spark"), 4);
}

TEST_F(PoolTest, DelayedDespawnsBelongToTheirSpawn) {
  pool->AddItem(Resources::Load("Spark"));
  Transform* a = pool->Spawn("Spark", {0, 0, 0}, Identity());
  pool->Despawn(a, 0.5f);
  Engine::RunFrames(15);
  pool->Despawn(a);                                           // returned early by someone else...
  EXPECT_EQ(pool->Spawn("Spark", {0, 0, 0}, Identity()), a);  // ...and spawned again
  // With the 15 frames before, 45 have run, or 0.75 s at the 60 frames a second these counts
  // assume. The new spawn must outlive the timer set for the earlier one.
  Engine::RunFrames(30);                                      // the old 0.5 s timer has passed
  EXPECT_TRUE(pool->IsSpawned(a));
  pool->Despawn(a, 0.25f);
  // 0.25 s is 15 frames, so the checks after 14 and 16 bracket the moment of return.
  Engine::RunFrames(14);
  EXPECT_TRUE(pool->IsSpawned(a));
  Engine::RunFrames(2);
  EXPECT_FALSE(pool->IsSpawned(a));
}

TEST_F(PoolTest, LimitsRefuseOrRecycleAndMistakesAreLogged) {
  pool->AddItem(Resources::Load("Spark"), {.limit = 2});
  LogCapture logs;
  Transform* first = pool->Spawn("Spark", {0, 0, 0}, Identity());
  pool->Spawn("Spark", {0, 0, 0}, Identity());
  EXPECT_EQ(pool->Spawn("Spark", {0, 0, 0}, Identity()), nullptr);
  EXPECT_TRUE(logs.Contains("pool 'Pools': item 'Spark' is at its limit of 2"));
  // Adding the same template again changes the options of the existing item; its two instances
  // stay out and still count against the limit.
  pool->AddItem(Resources::Load("Spark"), {.limit = 2, .recycleOldest = true});
  // With recycling on, the full pool takes back its oldest spawn instead of returning null.
  EXPECT_EQ(pool->Spawn("Spark", {5, 0, 0}, Identity()), first);

  EXPECT_EQ(pool->Spawn("Nope", {0, 0, 0}, Identity()), nullptr);
  EXPECT_TRUE(logs.Contains("pool 'Pools' has no item 'Nope'"));
  EXPECT_EQ(PoolManager::Get("Missing"), nullptr);
  EXPECT_TRUE(logs.Contains("no pool named 'Missing' in this scene"));
  GameObject* stranger = GameObject::Create("Stranger");
  pool->Despawn(stranger->transform());
  // An object the pool does not own is left untouched.
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(logs.Contains("'Stranger' is not one of its instances"));
}

TEST_F(PoolTest, SpawningAnUnknownTemplateAddsItAndPoolsGoWithTheirScene) {
  GameObject* templ = Resources::Load("Spark");
  // Spawning by the template's transform needs no AddItem beforehand; the item is then known under
  // the template's name.
  Transform* a = pool->Spawn(templ->transform(), {0, 1, 0}, Identity());
  ASSERT_TRUE(a);
  EXPECT_TRUE(pool->HasItem("Spark"));
  EXPECT_EQ(PoolManager::TryGet("Pools"), pool);
  DestroyImmediate(pool->gameObject());
  EXPECT_EQ(PoolManager::TryGet("Pools"), nullptr);
}

}  // namespace
}  // namespace eng::pool
