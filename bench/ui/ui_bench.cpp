// The interface pass of a frame: a canvas like the game's (a HUD of 12 panels with 16
// images, texts and buttons each, some nested two levels deeper, a masked scroll list).
// Target: the whole pass (layout sync, pointer routing, draw list) under 20 us per frame on
// one core, so a headless frame stays inside 0.7 ms per simulated second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_factory.h"

namespace {

using namespace eng;

struct Hud {
  Hud() {
    ui::Install(true);
    Screen::SetSize(1280, 720);
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    for (int p = 0; p < 12; ++p) {
      ui::RectTransform* panel = ui::CreateRect(canvas->gameObject(), "Panel" + std::to_string(p),
                                                {300, 200}, {-800.0f + p * 140, 0});
      panel->Stretch();
      for (int i = 0; i < 16; ++i) {
        GameObject* parent = panel->gameObject();
        if (i % 4 == 3) parent = ui::CreateRect(parent, "Group", {120, 40})->gameObject();
        switch (i % 3) {
          case 0: ui::CreateImage(parent, "Icon", {40, 40}, "", {i * 10.0f, 0}); break;
          case 1: ui::CreateText(parent, "Label", "1234", {120, 40}, 28, {0, i * 10.0f}); break;
          default: ui::CreateButton(parent, "Button", {80, 40}, "", {i * 5.0f, i * 5.0f}); break;
        }
      }
      if (p == 0) panel->gameObject()->AddComponent<ui::RectMask2D>();
    }
    Engine::RunFrames(2);
  }
  ~Hud() { Engine::Reset(); }
};

void BM_InterfaceFrame_Target_20us(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) Engine::Tick(1.0f / 60.0f);
  state.SetLabel(std::to_string(ui::CurrentDrawList().commands.size()) + " draw commands");
}
BENCHMARK(BM_InterfaceFrame_Target_20us)->Unit(benchmark::kMicrosecond);

void BM_DrawListBuild(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) ui::BuildDrawList();
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

void BM_RaycastCentre(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) benchmark::DoNotOptimize(ui::Raycast({640, 360}));
}
BENCHMARK(BM_RaycastCentre)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
