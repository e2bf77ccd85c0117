// CPU time per rendered frame of a level-sized scene at 1280x720 (software GL: the GPU work is
// CPU time too) and its draw calls, at both qualities. Targets on one core: high under 35 ms,
// low under 12 ms. STUNTWAY_BENCH_SHOT=file.png writes the benchmarked frame (file.png for
// high, file.png.low.png for low).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/gltf.h"
#include "engine/render/light.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_effects.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace {

using namespace eng;

// 80 road pieces (800 m) on a long curve with kerbs, walls, railings, lamp posts, signs and
// ramps, a car with exhaust smoke, the sun with soft shadows and a chase camera.
void BuildLevel(bool batched) {
  auto load = [](const std::string& file, Transform* parent, Vector3 pos, Quaternion rot) {
    GameObject* go = GameObject::Create(file);
    go->transform()->SetParent(parent);
    go->transform()->SetPositionAndRotation(pos, rot);
    std::string err;
    if (!render::LoadGltf(eng::AssetPath(file), *go, err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      std::exit(1);
    }
    return go;
  };
  GameObject* level = GameObject::Create("Level_1");
  Transform* lt = level->transform();
  load("road/ground.glb", lt, Vector3(0, -2, 150), Identity());
  Vector3 p(0, 0, -20);
  float heading = 0;
  for (int i = 0; i < 80; ++i) {
    Quaternion q = Euler(0, heading, 0);
    load(i % 20 == 10 ? "road/jump_ramp.glb" : "road/road.glb", lt, p, q);
    load("road/kerb.glb", lt, p + q * Vector3(4, 0, 0), q);
    load("road/kerb.glb", lt, p + q * Vector3(-4, 0, 10), q * Euler(0, 180, 0));
    load(i % 3 ? "road/railing.glb" : "road/wall.glb", lt, p + q * Vector3(5, 0, 0), q);
    if (i % 2 == 0)
      load("road/lamp_post.glb", lt, p + q * Vector3(-5.5f, 0, 0), q * Euler(0, 180, 0));
    if (i % 5 == 0) load("road/sign.glb", lt, p + q * Vector3(6.5f, 0, 5), q);
    p += q * Vector3(0, 0, 10);
    heading += 2.0f;
  }
  if (batched) render::MarkStatic(level);
  GameObject* car = load("cars/car_1.glb", nullptr, Vector3(0, 0, 8), Identity());
  render::effects::ExhaustSmoke(*car->transform()->Find("ExhaustPoint")->gameObject());

  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Euler(40, 60, 0));
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.5f;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(Vector3(0, 3.2f, 0));
  cam->transform()->LookAt(Vector3(0, 1.0f, 8));
  cam->AddComponent<Camera>()->fieldOfView = 60;
  Engine::RunFrames(30);
}

// `driving`: the camera and the car move 0.5 m a frame (30 m/s at 60 frames a second) over
// the first 100 m of road and back, so the shadow map's view moves as in play.
void RenderLevel(benchmark::State& state, bool batched, render::RenderQuality quality,
                 bool driving = false) {
  std::string err;
  auto ctx = render::OffscreenContext::Create(err);
  if (!ctx) {
    state.SkipWithError(err.c_str());
    return;
  }
  auto& rs = render::RenderSystem::Instance();
  rs.SetQuality(quality);
  rs.SetRenderScale(render::ProfileOf(quality).renderScale);
  if (!rs.SetOffscreenTarget(1280, 720, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Engine::Reset();
  BuildLevel(batched);
  rs.RenderFrame();  // uploads and batches
  glFinish();
  Transform* cam = Camera::main() ? Camera::main()->transform() : nullptr;
  GameObject* car = GameObject::Find("cars/car_1.glb");
  int frame = 0;
  for (auto _ : state) {
    if (driving && cam && car) {
      float z = 0.5f * static_cast<float>(frame++ % 200);
      cam->SetPosition(Vector3(0, 3.2f, z));
      car->transform()->SetPosition(Vector3(0, 0, z + 8));
    }
    rs.RenderFrame();
    glFinish();
  }
  const auto& s = rs.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["shadow_draws"] = s.shadowDrawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["shadow_triangles"] = s.shadowTriangles;
  state.counters["static_batches"] = s.staticBatches;
  state.counters["scene_pixels"] = static_cast<double>(s.sceneWidth) * s.sceneHeight;
  state.counters["renderers"] = static_cast<double>(FindObjectsOfType<MeshRenderer>().size());
  if (const char* shot = std::getenv("STUNTWAY_BENCH_SHOT"); shot && batched)
    render::SaveScreenshot(
        quality == render::RenderQuality::Low ? std::string(shot) + ".low.png" : shot, err);
  Engine::Reset();
  rs.SetQuality(render::RenderQuality::High);
  rs.SetRenderScale(render::kMaxRenderScale);
}

void BM_RenderLevelFrame_High_Target_35ms(benchmark::State& state) {
  RenderLevel(state, true, render::RenderQuality::High);
}
void BM_RenderLevelFrame_Low_Target_12ms(benchmark::State& state) {
  RenderLevel(state, true, render::RenderQuality::Low);
}
void BM_RenderLevelFrame_HighDriving(benchmark::State& state) {
  RenderLevel(state, true, render::RenderQuality::High, true);
}
void BM_RenderLevelFrame_LowDriving(benchmark::State& state) {
  RenderLevel(state, true, render::RenderQuality::Low, true);
}
void BM_RenderLevelFrameUnbatched(benchmark::State& state) {
  RenderLevel(state, false, render::RenderQuality::High);
}
BENCHMARK(BM_RenderLevelFrame_High_Target_35ms)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RenderLevelFrame_Low_Target_12ms)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RenderLevelFrame_HighDriving)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RenderLevelFrame_LowDriving)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RenderLevelFrameUnbatched)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
