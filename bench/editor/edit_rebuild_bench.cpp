// Editing a level: one edit of one curve of a 60-curve level, from the call to the rebuilt
// road (the builder's update, the objects re-placed, the file text brought up to date) and one
// frame of the engine. Target: under 16 ms on one core, so an edit shows in the next frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/resources.h"
#include "game/editor/level_editor.h"
#include "game/level/level_object_types.h"
#include "game/track_mesh/racetrack_template_file.h"

namespace {

/// 60 curves: straights and bends of the three road templates, coins along them.
std::string LongLevel() {
  const char* templates[] = {"road/asphalt", "road/railed", "road/walled"};
  std::string curves, objects;
  for (int i = 0; i < 60; ++i) {
    if (i) curves += ",\n   ";
    std::string t = i % 20 == 0 ? std::string(",\"Template\":\"") + templates[i / 20] + "\"" : "";
    curves += i % 2 ? "{\"Name\":\"Bend\",\"Length\":30.0,\"Angles\":[2.0,25.0,-4.0]" + t + "}"
                    : "{\"Name\":\"Straight\",\"Length\":25.0" + t + "}";
  }
  for (int i = 0; i < 40; ++i)
    objects += "  {\"Type\":\"Coins\",\"Distance\":" + std::to_string(20 + i * 30) + ".0,\"Count\":4},\n";
  return "{\n \"Name\": \"Long\",\n \"Track\": {\n  \"Curves\": [\n   " + curves +
         "\n  ]\n },\n \"Objects\": [\n" + objects + "  {\"Type\":\"Finish\",\"Distance\":1600.0}\n ]\n}\n";
}

// A fresh engine with the long level written to `file` and opened in `editor`; false (the
// benchmark skipped with the reason) when it does not open.
bool OpenLongLevel(benchmark::State& state, const std::filesystem::path& file, game::LevelEditor& editor) {
  eng::Engine::Reset();
  eng::Log::SetEcho(false);
  game::RacetrackTemplateFile::RegisterAll(eng::ContentPath("templates"));
  game::LevelObjectTypes::Register();
  std::ofstream(file, std::ios::binary) << LongLevel();
  std::string error;
  if (editor.Open(file.string(), *eng::GameObject::Create("Level"), error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

void BM_EditOneCurveToRebuiltFrame(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() / "stuntway_bench_edit_level.json";
  game::LevelEditor editor;
  if (!OpenLongLevel(state, file, editor)) return;
  std::string error;
  game::RacetrackCurve* bend = editor.FindCurve("Bend#15", error);
  float yaw = 25;
  for (auto _ : state) {
    yaw = yaw == 25 ? 35 : 25;
    editor.SetCurve(*bend, {{"Angles", {2.0, yaw, -4.0}}});
    eng::Engine::Tick(1.0f / 60.0f);
  }
  const auto n = editor.Counts();
  state.SetLabel(std::to_string(n.Created) + " created, " + std::to_string(n.Kept) + " kept, " +
                 std::to_string(n.SpacedOnly) + " spaced only; target < 16 ms");
  std::filesystem::remove(file);
}
BENCHMARK(BM_EditOneCurveToRebuiltFrame)->Unit(benchmark::kMillisecond);

void BM_UndoRedoOneCurve(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() / "stuntway_bench_undo_level.json";
  game::LevelEditor editor;
  if (!OpenLongLevel(state, file, editor)) return;
  std::string error;
  editor.SetCurve(*editor.FindCurve("Bend#15", error), {{"Angles", {2.0, 40.0, -4.0}}});
  bool undo = true;
  for (auto _ : state) {
    if (undo)
      editor.Undo();
    else
      editor.Redo();
    undo = !undo;
    eng::Engine::Tick(1.0f / 60.0f);
  }
  state.SetLabel("target < 16 ms");
  std::filesystem::remove(file);
}
BENCHMARK(BM_UndoRedoOneCurve)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
