// Whole headless frames of the game: a level driven by the autopilot, everything but
// rendering (logic, physics, interface). Target: at most 0.7 ms of CPU per simulated second
// (11.7 us per 60 Hz frame). The counter cpu_per_sim_s states the figure per simulated second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/scenes/boot.h"
#include "game/scenes/scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Boots the game at `level` with the autopilot and drives until the level is running.
void StartLevel(int level) {
  static bool booted = false;
  eng::Log::SetEcho(false);
  if (!booted) {
    booted = true;
    std::string dir = (std::filesystem::temp_directory_path() / "stuntway_frame_bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game::BootOptions o;
    o.dataDir = dir;
    o.level = level;
    o.autopilot = true;
    o.headless = true;
    std::string error;
    if (!game::Boot(o, error)) std::fprintf(stderr, "boot: %s\n", error.c_str());
  }
  eng::Engine::RunSeconds(3.0f, kFrame);
}

void BM_HeadlessFrame_Target_0_7ms_per_sim_s(benchmark::State& state) {
  StartLevel(static_cast<int>(state.range(0)));
  for (auto _ : state) eng::Engine::Tick(kFrame);
  // Time divided by simulated seconds: CPU per simulated second (target 700 us).
  state.counters["cpu_per_sim_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 60.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrame_Target_0_7ms_per_sim_s)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
