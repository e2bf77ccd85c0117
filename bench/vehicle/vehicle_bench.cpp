// One car on a 2 km triangle-mesh road: the cost of one physics step (target: < 0.2 ms on
// one core) and how much faster than real time 60 s of driving simulate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_description.h"

namespace {

using namespace eng;

// 200 road pieces of 10 units, 12 wide, in 1-unit rows of 8 vertices, gently rolling: about
// what the track builder hands over (28 000 triangles in 200 mesh colliders).
struct MeshRoad {
  static constexpr int kPieces = 200;
  static constexpr float kPieceLength = 10;

  explicit MeshRoad(int props = 0) {
    Physics::Install();
    for (int i = 0; i < props; ++i) {
      GameObject* post = GameObject::Create("Post");
      post->transform()->SetPosition({i % 2 ? 7.0f : -7.0f, 1, i * 2000.0f / props});
      post->AddComponent<BoxCollider>()->SetSize({0.3f, 2, 0.3f});
    }
    for (int p = 0; p < kPieces; ++p) {
      GameObject* piece = GameObject::Create("Road");
      piece->tag = "Road";
      piece->transform()->SetPosition({0, 0, p * kPieceLength});
      std::vector<Vector3> v;
      std::vector<int> t;
      const int cols = 8, rows = 11;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          float z = r * (kPieceLength / (rows - 1));
          float wz = p * kPieceLength + z;
          v.push_back({-6 + 12.0f * c / (cols - 1), 1.5f * std::sin(wz * 0.01f), z});
        }
      for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
          int a = r * cols + c, b = a + cols;
          t.insert(t.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
      piece->AddComponent<MeshCollider>()->SetMesh(std::move(v), std::move(t));
    }
    car = BuildCar(*GameObject::Create("Car"), CarDescription{});
    car->transform()->SetPosition({0, 0.1f, 5});
    Engine::RunSeconds(1);
    car->Throttle = 1;
  }
  ~MeshRoad() { Engine::Reset(); }

  // Back to the start before the road runs out.
  void KeepOnRoad() {
    if (car->transform()->position().z > kPieces * kPieceLength - 100) {
      car->Rigidbody()->SetVelocity({0, 0, 25});
      car->transform()->SetPositionAndRotation({0, 0.2f, 5}, Identity());
    }
  }
  CarController* car = nullptr;
};

void BM_PhysicsStepOneCarOn2kmMeshRoad(benchmark::State& state) {
  MeshRoad road(static_cast<int>(state.range(0)));
  Engine::RunSeconds(5);  // at speed
  long steps = 0;
  for (auto _ : state) {
    Engine::Tick(Time::kFixedDeltaTime);  // exactly one physics step
    ++steps;
    if ((steps & 255) == 0) {
      state.PauseTiming();
      road.KeepOnRoad();
      state.ResumeTiming();
    }
  }
  state.counters["speed"] = road.car->ForwardSpeed();
  state.counters["grounded"] = road.car->GroundedWheelCount();
}
// Plain road; and with 2000 static props beside it (railings, lamp posts) as a level has.
BENCHMARK(BM_PhysicsStepOneCarOn2kmMeshRoad)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Drive60Seconds(benchmark::State& state) {
  double wall = 0, simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      MeshRoad road;
      road.car->Steer = 0.05f;
      state.ResumeTiming();
      auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < 60 * 60; ++i) {
        Engine::Tick(1.0f / 60);
        if ((i & 63) == 0) road.KeepOnRoad();
      }
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      simulated += 60;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["sim_to_wall"] = simulated / wall;
}
BENCHMARK(BM_Drive60Seconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
