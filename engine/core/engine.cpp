/*
 * Runs the frame loop over one process-wide state. Tick advances the clock, runs starts and fixed
 * steps, then updates, routines, timers, late updates and rendering, and ends with queued
 * destruction and pending scene changes. Systems are called between these stages through
 * ForSystems, in the order they were added.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng::Engine {

namespace {
struct EngineState {
  // Replaced, never changed in place: a pass keeps the list it started with, so a system
  // added or removed by a hook takes effect at the next pass, without a copy per pass.
  std::shared_ptr<const std::vector<System*>> systems = std::make_shared<std::vector<System*>>();
  double accumulator = 0;
  bool inFrame = false;
  bool quit = false;
  bool paused = false;
  std::function<void()> endFrame;
};
EngineState& S() {
  static EngineState s;
  return s;
}
template <class Fn>
void ForSystems(Fn&& fn) {
  // Holding the pointer keeps this list alive when a system swaps in another during the loop.
  const std::shared_ptr<const std::vector<System*>> list = S().systems;
  const bool profiling = FrameProfile::Enabled();
  for (System* s : *list) {
    if (profiling) FrameProfile::Enter(s->Phase());
    fn(s);
  }
  // Time spent after the pass counts as Logic again, not as the last system's phase.
  FrameProfile::Enter(FramePhase::Logic);
}
}  // namespace

// Adding a system twice has no effect, so it is called once per pass.
void AddSystem(System* system) {
  const auto& now = *S().systems;
  if (std::find(now.begin(), now.end(), system) != now.end()) return;
  auto next = std::make_shared<std::vector<System*>>(now);
  next->push_back(system);
  S().systems = std::move(next);
}
void RemoveSystem(System* system) {
  auto next = std::make_shared<std::vector<System*>>(*S().systems);
  std::erase(*next, system);
  S().systems = std::move(next);
}

void Tick(float unscaledDt) {
  World& w = World::Get();
  S().inFrame = true;
  Time::BeginFrame(unscaledDt);
  SceneManager::UpdateAsync();
  ForSystems([](System* s) { s->EarlyUpdate(); });
  w.RunStarts();

  // Time left over carries to the next frame: with a delta of 0.05 and a step of 0.02, two steps
  // run and 0.01 remains.
  S().accumulator += Time::deltaTime();
  int steps = 0;
  const double fixed = Time::fixedDeltaTime();
  // The tolerance keeps rounding from pushing a step that is just due into the next frame.
  while (S().accumulator >= fixed - 1e-6 && steps < kMaxFixedStepsPerFrame) {
    S().accumulator -= fixed;
    ++steps;
    Time::BeginFixedStep();
    w.RunFixedUpdates();
    ForSystems([&](System* s) { s->FixedStep(static_cast<float>(fixed)); });
    Time::EndFixedStep();
    // Lets behaviours created during this step start before the next step's FixedUpdate.
    w.RunStarts();
  }
  // At the cap, the backlog is cut to one step at most, so a very slow frame loses simulated time
  // instead of burdening the frames after it.
  if (steps == kMaxFixedStepsPerFrame) S().accumulator = std::min(S().accumulator, fixed);

  w.RunStarts();
  w.RunUpdates();
  Scheduler::RunFrame();
  Scheduler::RunTimers();
  ForSystems([](System* s) { s->Update(); });
  w.RunLateUpdates();
  ForSystems([](System* s) { s->LateUpdate(); });
  ForSystems([](System* s) { s->Render(); });
  Scheduler::RunEndOfFrame();
  ForSystems([](System* s) { s->EndFrame(); });

  // Objects destroyed during the frame stay until here, after rendering and EndFrame. InFrame
  // turns false only afterwards, before pending scene work runs.
  w.ProcessDestroyQueue();
  S().inFrame = false;
  SceneManager::ProcessPending();
  FrameProfile::EndFrame();
  if (S().endFrame) S().endFrame();
}

void RunFrames(int frames, float dt) {
  // Quit is tested between frames; the frame that requests it still runs to its end.
  for (int i = 0; i < frames && !S().quit; ++i) Tick(dt);
}

void RunSeconds(float seconds, float dt) {
  float end = Time::time() + seconds;
  while (Time::time() < end - 1e-6f && !S().quit) Tick(dt);
}

bool InFrame() { return S().inFrame; }

void Reset() {
  World::Get().Clear();
  Scheduler::Reset();
  Resources::ClearCache();
  SceneManager::Reset();
  Time::Reset();
  S().accumulator = 0;
  S().quit = false;
  S().paused = false;
  // Comes last, so systems reset against an empty world and a fresh clock. The systems themselves
  // and the end-of-frame callback stay installed.
  ForSystems([](System* s) { s->OnReset(); });
}

void Quit() { S().quit = true; }
bool QuitRequested() { return S().quit; }

void SetApplicationPaused(bool paused) {
  if (paused == S().paused) return;
  // Set before the hooks run, so they already read the new state; repeating the current value
  // sends nothing.
  S().paused = paused;
  World::Get().SendPause(paused);
}
bool IsApplicationPaused() { return S().paused; }
void SetEndFrameCallback(std::function<void()> fn) { S().endFrame = std::move(fn); }

}  // namespace eng::Engine
