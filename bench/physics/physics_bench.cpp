// Physics queries and the cost of a level's many static colliders on each step.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace eng;

// A 2 km strip of 200 mesh pieces with `props` static boxes beside it and `coins` trigger
// spheres on layer 8 along it, like a level.
struct Level {
  // Each road piece is a grid of 11 rows by 8 columns, so 88 vertices and 140 triangles, and the
  // 200 pieces make 28,000. The boxes stand at x = 7 and -7, clear of the road, which ends at 6 on
  // both sides.
  Level(int props, int coins) {
    Physics::Install();
    Physics::SetLayerName(8, "Coins");
    for (int p = 0; p < 200; ++p) {
      GameObject* piece = GameObject::Create("Road");
      piece->transform()->SetPosition({0, 0, p * 10.0f});
      std::vector<Vector3> v;
      std::vector<int> t;
      for (int r = 0; r <= 10; ++r)
        for (int c = 0; c < 8; ++c) v.push_back({-6 + 12.0f * c / 7, 0, static_cast<float>(r)});
      for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 7; ++c) {
          int a = r * 8 + c, b = a + 8;
          // Two triangles fill the cell between row r and the next. For r = 0, c = 0 they are 0,
          // 8, 1 and 1, 8, 9; in this order the cross product of their first two edges points up.
          t.insert(t.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
      piece->AddComponent<MeshCollider>()->SetMesh(std::move(v), std::move(t));
    }
    for (int i = 0; i < props; ++i) {
      GameObject* post = GameObject::Create("Post");
      // Spacing is 2000 / props, so 8000 boxes stand 0.25 apart along z. With no props the loop
      // never runs and nothing is divided by zero.
      post->transform()->SetPosition({i % 2 ? 7.0f : -7.0f, 1, i * 2000.0f / props});
      post->AddComponent<BoxCollider>()->SetSize({0.3f, 2, 0.3f});
    }
    for (int i = 0; i < coins; ++i) {
      GameObject* coin = GameObject::Create("Coin");
      coin->SetLayer(8);
      coin->transform()->SetPosition({0, 1, i * 2000.0f / coins});
      auto* s = coin->AddComponent<SphereCollider>();
      s->SetRadius(0.4f);
      s->SetIsTrigger(true);
    }
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0.5f, 1000});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    // These steps run before any timing loop starts, so the work of the first steps after creation
    // stays out of the results.
    Engine::RunSeconds(0.5f);
  }
  ~Level() {
    Engine::Reset();
    Physics::ResetSettings();
  }
};

void BM_StepWithStaticColliders(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), 0);
  // One fixed delta per tick gives one physics step per iteration, so the reported time is the
  // cost of a step.
  for (auto _ : state) Engine::Tick(Time::kFixedDeltaTime);
}
BENCHMARK(BM_StepWithStaticColliders)->Arg(0)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_RaycastDownOnTheRoad(benchmark::State& state) {
  Level level(2000, 300);
  float z = 0;
  for (auto _ : state) {
    // The 7.3 stride does not divide the 10-unit pieces, so queries land at varying places on
    // them. z climbs to about 1992.9, still on the strip, then returns to 0.
    z = z > 1990 ? 0 : z + 7.3f;
    // The ray meets the flat road after 2 of its 5 units. At x = 1 it passes beside the coins,
    // which reach only x = 0.4.
    benchmark::DoNotOptimize(Physics::Raycast({1, 2, z}, vec3::down, nullptr, 5));
  }
}
BENCHMARK(BM_RaycastDownOnTheRoad)->Unit(benchmark::kMicrosecond);

void BM_CoinMagnetOverlap(benchmark::State& state) {
  Level level(2000, 300);
  // The layer gets its name in Level's constructor, so the level must exist before this lookup.
  LayerMask coins = Physics::GetMask({"Coins"});
  std::vector<Collider*> found;  // reused, as the car's magnet does
  float z = 0;
  for (auto _ : state) {
    z = z > 1990 ? 0 : z + 7.3f;
    // Coins are about 6.67 apart and a sphere of radius 7 touches those within 7.4 along z, so a
    // query finds two or three. Boxes and road pieces also touch the sphere; the mask is there to
    // keep them out.
    Physics::OverlapSphere({0, 1, z}, 7, found, coins);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_CoinMagnetOverlap)->Unit(benchmark::kMicrosecond);

// The progress tracker's cast: every collider below the car, into a reused list.
void BM_RaycastAllDownOnTheRoad(benchmark::State& state) {
  Level level(2000, 300);
  std::vector<RaycastHit> hits;
  RayQuery q;
  q.direction = vec3::down;
  float z = 0;
  for (auto _ : state) {
    z = z > 1990 ? 0 : z + 7.3f;
    q.origin = {1, 2, z};
    Physics::RaycastAll(q, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_RaycastAllDownOnTheRoad)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_SyncOnly(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), 0);
  // Nothing moves between calls, so this is the baseline to compare BM_SyncOneBodyMoved with.
  for (auto _ : state) eng::Physics::SyncTransforms();
}
BENCHMARK(BM_SyncOnly)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// What a frame's queries meet: one body moved by code since the last sync, among many statics.
void BM_SyncOneBodyMoved(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), 0);
  eng::Transform* ball = eng::GameObject::Find("Ball")->transform();
  float x = 0;
  for (auto _ : state) {
    // x differs from its last value on every pass, so each sync has a real move to handle.
    x = x > 1 ? 0 : x + 0.01f;
    ball->SetPosition({x, 0.5f, 1000});
    eng::Physics::SyncTransforms();
  }
}
BENCHMARK(BM_SyncOneBodyMoved)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
