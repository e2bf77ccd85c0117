// Track mesh building, on one core. Targets: the warp bends at least 60 million vertices per
// second; a whole road build (templates loaded, collision meshes included) makes at least 30
// million road vertices per second on a 2 km road; an Update after a one-curve edit of a
// 60-curve track is at least 20 times faster than a full Build of it. Also: Build of every
// sample track's road in content/tracks. The peer figure for the 2 km road is the best of six
// evaluations of /work/shared/peers/blender_road.py (11 9 2000), printed by the peer itself.
//
// clang-format off
// Index of this file:
// [SECTION] warp throughput
// [SECTION] sample track roads
// clang-format on
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/resources.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_file.h"
#include "game/track/racetrack_host_services.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_template_copy.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "game/track_mesh/racetrack_template_shapes.h"
#include "game/track_mesh/racetrack_uv_generator.h"

namespace {

using namespace game;

/// A fresh world with the content templates registered; destroyed objects go at once.
void Fresh() {
  eng::Engine::Reset();
  eng::Resources::Reset();
  RacetrackMeshInfoCache::Instance().Clear();
  RacetrackHostServices::SetEditing(true);
  eng::Log::SetEcho(false);
  RacetrackBuilder::InstallRuntimeInfoCalculator();
  RacetrackTemplateFile::RegisterAll(eng::ContentPath("templates"));
}

/// A road-like mesh: a 8 x 0.5 slab 10 long, in 1000 rings (about 16 000 vertices).
std::shared_ptr<eng::Mesh> RoadMesh() {
  auto m = RacetrackTemplateShapes::Box("road", {8, 0.5f, 10}, {0, -0.25f, 5}, 1000);
  m->RecalculateTangents();
  return m;
}

// [SECTION] warp throughput

// range(0): 1 with a texture-coordinate generator on the top faces; range(1): 1 for the
// generated road piece of the content templates (a few hundred vertices), 0 for a dense slab.
void BM_Warp(benchmark::State& state) {
  Fresh();
  const bool generate = state.range(0) != 0;
  std::shared_ptr<eng::Mesh> src = RoadMesh();
  if (state.range(1)) {
    auto* t = eng::Resources::Load("road/plain");
    auto* f = t ? t->GetComponentInChildren<eng::MeshFilter>(true) : nullptr;
    if (!f) {
      state.SkipWithError("the road template or its model is missing");
      return;
    }
    src = f->sharedMesh;
  }
  eng::GameObject* root = eng::GameObject::Create("Track");
  for (int i = 0; i < 4; ++i) {
    auto* c = root->CreateChild("Curve")->AddComponent<RacetrackCurve>();
    c->Length = 25;
    c->Angles = {i % 2 ? 5.0f : -5.0f, 30, i % 2 ? 8.0f : -8.0f};
    c->Widening = {i * 0.5f, 0};
  }
  auto* track = root->AddComponent<Racetrack>();
  auto path = track->Path();
  VertexInfo vertices(*src);
  TemplateInfo info;
  info.Measure(vertices.Vertices, eng::Matrix4x4(1));
  eng::GameObject* holder = eng::GameObject::Create("Holder");
  auto material = std::make_shared<eng::Material>("Asphalt");
  holder->AddComponent<eng::MeshRenderer>()->sharedMaterials = {material};
  auto* gen = holder->AddComponent<RacetrackUVGenerator>();
  gen->Materials = {material};
  std::vector<RacetrackUVGenerator*> generators;
  if (generate) generators.push_back(gen);
  RacetrackPathSection section{path, 30, 40};
  RacetrackWidenRanges::Ranges ranges{{-4, -2, 0}, {2, 4, 0}};
  auto mesh = RacetrackBuilder::CloneMesh(*src);
  for (auto _ : state) {
    RacetrackBuilder::ForgetPathLookups();  // each pass from scratch, as a new copy's warp is
    RacetrackBuilder::WarpMeshToCurves(*mesh, info, vertices, section, 1.0f, eng::Matrix4x4(1),
                                       eng::Matrix4x4(1), eng::Matrix4x4(1), ranges, false,
                                       generators, false, false, 0.001f);
    benchmark::DoNotOptimize(mesh->vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices.Vertices.size()));
  state.counters["vertices/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * vertices.Vertices.size()),
                         benchmark::Counter::kIsRate);
  state.SetLabel("target >= 60M vertices/s");
}
BENCHMARK(BM_Warp)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"generated_uv", "road_piece"})
    ->Unit(benchmark::kMicrosecond);

// [SECTION] sample track roads

// A whole Build: the path generated afresh too (after InvalidatePath the track's own path would
// reuse the segments of the unchanged stale one).
bool BuildAfresh(Racetrack& track) {
  const RacetrackPathParams params = track.GetRacetrackPathParams();
  const std::vector<RacetrackCurve*> curves = track.Curves();
  return RacetrackBuilder::Build(curves, std::make_shared<const RacetrackPath>(curves, params),
                                 params.Transform, track.RemoveInternalFaces, false,
                                 RacetrackMeshInfoCache::Instance());
}

std::vector<std::string> SampleTracks() {
  std::vector<std::string> out;
  std::error_code ec;
  const std::string dir = std::string(STUNTWAY_SOURCE_DIR_DEFAULT) + "/content/tracks";
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

Racetrack* LoadTrack(const std::string& file) {
  RacetrackDesc desc;
  eng::json::Error error;
  if (!RacetrackFile::Load(file, desc, &error)) return nullptr;
  return RacetrackFile::Build(desc, *eng::GameObject::Create("Track"));
}

void BM_BuildSampleTrack(benchmark::State& state, std::string file) {
  Fresh();
  Racetrack* track = LoadTrack(file);
  if (!track || !RacetrackBuilder::Build(*track, false)) {
    state.SkipWithError(("cannot build " + file).c_str());
    return;
  }
  for (auto _ : state) BuildAfresh(*track);
}

// A long road: 60 curves of asphalt, railings and walls, turning, climbing and banking.
Racetrack* LongTrack() {
  eng::GameObject* root = eng::GameObject::Create("Track");
  const char* templates[] = {"road/asphalt", "road/railed", "road/walled"};
  for (int i = 0; i < 60; ++i) {
    auto* c = root->CreateChild("Curve" + std::to_string(i))->AddComponent<RacetrackCurve>();
    c->Length = 30 + (i % 4) * 10;
    c->Angles = {(i % 5 - 2) * 3.0f, (i % 3 - 1) * 40.0f, (i % 3 - 1) * -8.0f};
    if (i % 10 == 0) c->Template = templates[(i / 10) % 3];
    c->IsJump = i % 17 == 16;
    c->AlignMeshesToEnd = i % 7 == 6;
  }
  auto* track = root->AddComponent<Racetrack>();
  track->RemoveInternalFaces = true;
  return track;
}

// Road vertices of the built copies (render meshes, as a modeller counts an evaluated mesh).
long long RoadVertices(Racetrack& track) {
  long long n = 0;
  for (RacetrackCurve* c : track.Curves())
    for (auto* copy : c->GetComponentsInChildren<RacetrackTemplateCopy>(true))
      for (auto* f : copy->GetComponentsInChildren<eng::MeshFilter>(true))
        if (const eng::Mesh* m = f->mesh()) n += m->vertexCount();
  return n;
}

// About 2 km of asphalt swinging from side to side and climbing and falling, like the peer's
// curve: 50 curves of 40 m.
Racetrack* Road2km() {
  eng::GameObject* root = eng::GameObject::Create("Track");
  for (int i = 0; i < 50; ++i) {
    auto* c = root->CreateChild("Curve" + std::to_string(i))->AddComponent<RacetrackCurve>();
    c->Length = 40;
    c->Angles = {(i % 6 < 3 ? 1.0f : -1.0f) * 2.0f, (i % 4 < 2 ? 1.0f : -1.0f) * 25.0f, 0.0f};
    if (i == 0) c->Template = "road/asphalt";
  }
  auto* track = root->AddComponent<Racetrack>();
  track->RemoveInternalFaces = true;
  return track;
}

void BM_BuildRoad2km(benchmark::State& state) {
  Fresh();
  Racetrack* track = Road2km();
  if (!RacetrackBuilder::Build(*track, false)) {  // loads the templates once
    state.SkipWithError("cannot build the 2 km road");
    return;
  }
  for (auto _ : state) BuildAfresh(*track);
  const long long vertices = RoadVertices(*track);
  state.counters["road_vertices"] = static_cast<double>(vertices);
  state.counters["vertices/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * vertices), benchmark::Counter::kIsRate);
  state.SetLabel("target >= 30M vertices/s");
}
BENCHMARK(BM_BuildRoad2km)->Unit(benchmark::kMillisecond);

void BM_BuildLongTrack(benchmark::State& state) {
  Fresh();
  Racetrack* track = LongTrack();
  if (!RacetrackBuilder::Build(*track, false)) {
    state.SkipWithError("cannot build the long track");
    return;
  }
  for (auto _ : state) BuildAfresh(*track);
}
BENCHMARK(BM_BuildLongTrack)->Unit(benchmark::kMillisecond);

// The same track, updated after a one-curve edit: one curve in the middle turns a little more
// or less each time, so its copies change and every other copy is reused.
void BM_UpdateAfterOneCurveEdit(benchmark::State& state) {
  Fresh();
  Racetrack* track = LongTrack();
  if (!RacetrackBuilder::Build(*track, false)) {
    state.SkipWithError("cannot build the long track");
    return;
  }
  RacetrackCurve* edited = track->Curves()[30];
  const float base = edited->Angles.y;
  int k = 0;
  for (auto _ : state) {
    edited->Angles.y = base + ((++k & 1) ? 5.0f : 0.0f);
    track->InvalidatePath();
    RacetrackBuilder::Update(*track);
  }
  state.SetLabel(track->LastUpdateMsg + "; target: 20x faster than BM_BuildLongTrack");
}
BENCHMARK(BM_UpdateAfterOneCurveEdit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& file : SampleTracks())
    benchmark::RegisterBenchmark(
        ("BM_BuildSampleTrack/" + std::filesystem::path(file).stem().string()).c_str(),
        BM_BuildSampleTrack, file)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  eng::Engine::Reset();
  return 0;
}
