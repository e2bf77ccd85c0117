// Path generation for a 2 km track of alternating arcs and Bezier curves (target: < 5 ms).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_path.h"

namespace {

using namespace game;

// 20 blocks of a banked 50-unit arc and a Bezier curve about 50 units long, which comes to 2 km.
struct TwoKmTrack {
  // Members are initialised in the order they are declared, so root must stay above track, which
  // is added to it.
  eng::GameObject* root = eng::GameObject::Create("Track");
  Racetrack* track = root->AddComponent<Racetrack>();

  TwoKmTrack() {
    for (int i = 0; i < 20; ++i) {
      RacetrackCurve* arc = track->AddCurve();
      arc->Type = RacetrackCurveType::Arc;
      arc->Length = 50;
      arc->Angles =
          eng::Vector3(i % 3 == 0 ? -3.0f : 0.0f, i % 2 ? 40.0f : -40.0f, i % 2 ? -6.0f : 6.0f);
      // The arc's fields are written directly, so the path is invalidated before Segments() is
      // read; the Bezier curve starts where the arc ends.
      track->InvalidatePath();
      const RacetrackSegment& end = *track->Segments().back();
      RacetrackCurve* bezier = track->AddCurve();
      bezier->Type = RacetrackCurveType::Bezier;
      // Only the yaw is kept, so the arc's pitch and bank do not tilt the offset below. That
      // offset is about 49.5 long in a straight line, which puts the curve near 50.
      eng::Quaternion heading = eng::Euler(0, end.Direction.y, 0);
      bezier->EndPosition =
          end.Position + heading * eng::Vector3(i % 2 ? 12.0f : -12.0f, 2.0f, 48.0f);
      bezier->Angles = eng::Vector3(0, i % 2 ? -25.0f : 25.0f, 0);
      track->InvalidatePath();
    }
  }
  ~TwoKmTrack() { eng::Engine::Reset(); }
};

void BM_PathGeneration2km(benchmark::State& state) {
  TwoKmTrack t;
  std::vector<RacetrackCurve*> curves = t.track->Curves();
  RacetrackPathParams params;
  for (auto _ : state) {
    // The curve list is fetched once, outside the loop, while the path is built anew on each pass.
    RacetrackPath path(curves, params);
    benchmark::DoNotOptimize(path.Segments().data());
    state.counters["length"] = path.TotalLength();
  }
}
BENCHMARK(BM_PathGeneration2km)->Unit(benchmark::kMillisecond);

void BM_SectionHash2km(benchmark::State& state) {
  TwoKmTrack t;
  // The section spans the whole path, which is built here, so the loop times hashing alone.
  RacetrackPathSection section{t.track->Path(), 0.0f, t.track->Path()->TotalLength()};
  for (auto _ : state) {
    Hasher h;
    benchmark::DoNotOptimize(section.CalcHash(h).Hash());
  }
}
BENCHMARK(BM_SectionHash2km)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
