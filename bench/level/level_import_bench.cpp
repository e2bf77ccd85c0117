// Level import: reading a level file and building its template (the road by the track builder,
// the objects, death areas and scenery), as the first load of "Level_N" does. Targets: each
// level under 20 ms, all sixty under 0.6 s, on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/resources.h"
#include "game/level/level_builder.h"
#include "game/track_mesh/racetrack_mesh_info_cache.h"
#include "game/track_mesh/racetrack_template_file.h"

namespace {

/// A fresh world with the road templates and the levels registered.
void Fresh() {
  eng::Engine::Reset();
  eng::Resources::Reset();
  eng::Log::SetEcho(false);
  game::RacetrackTemplateFile::RegisterAll(eng::ContentPath("templates"));
  game::LevelBuilder::RegisterLevels(eng::ContentDir());
}

/// One level: the road templates stay built and measured (as in a running game, where the
/// first level measured them), the level's own template is built afresh every iteration.
void BM_ImportLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Fresh();
  eng::Resources::Load("Level_" + std::to_string(level));  // templates and models measured
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::Reset();
    // Forget the level but keep the road templates: ClearCache forgets every built template,
    // so the road templates are loaded again before the clock runs.
    eng::Resources::ClearCache();
    for (const char* road : {"road/asphalt", "road/railed", "road/walled", "road/wide",
                             "road/narrow"})
      eng::Resources::Load(road);
    state.ResumeTiming();
    benchmark::DoNotOptimize(eng::Resources::Load("Level_" + std::to_string(level)));
  }
}
BENCHMARK(BM_ImportLevel)->DenseRange(1, 60)->Unit(benchmark::kMillisecond);

/// All sixty levels after one another, from a cold start (templates, models and measurements
/// included).
void BM_ImportAllLevels(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    game::RacetrackMeshInfoCache::Instance().Clear();
    state.ResumeTiming();
    for (int level = 1; level <= 60; ++level)
      benchmark::DoNotOptimize(eng::Resources::Load("Level_" + std::to_string(level)));
  }
}
BENCHMARK(BM_ImportAllLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
