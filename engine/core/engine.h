// The frame loop and the systems that plug into it.
//
// One frame (Engine::Tick):
//   1. time advances (fixed 1/60 s when headless)
//   2. systems' EarlyUpdate: input, then pointer events (ui)
//   3. Start of behaviours enabled since the last frame
//   4. physics steps of 0.02 s from the accumulator (at most kMaxFixedSteps):
//        FixedUpdate hooks, then systems' FixedStep (simulation, trigger/collision hooks)
//   5. Update hooks, then routines, then repeating timed calls
//   6. systems' Update (tweens), LateUpdate hooks, systems' LateUpdate (camera, audio)
//   7. systems' Render, then EndOfFrame routines
//   8. destroyed objects go, then a scene load asked for during the frame happens
// Objects created or destroyed during a phase are handled at a safe point, never mid-loop.
#pragma once

#include <functional>

#include "engine/core/frame_profile.h"

namespace eng {

/// A platform module (physics, rendering, ui, audio, tweens) driven by the frame loop.
class System {
 public:
  virtual ~System() = default;
  /// Where the frame profile counts this system's time.
  virtual FramePhase Phase() const { return FramePhase::Logic; }
  virtual void EarlyUpdate() {}
  virtual void FixedStep(float dt) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  /// The loaded scene was replaced (after its objects were destroyed).
  virtual void OnSceneLoaded() {}
  /// Engine::Reset: drop all state.
  virtual void OnReset() {}
};

namespace Engine {
inline constexpr int kMaxFixedStepsPerFrame = 8;  // a slow frame cannot spiral

/// Systems run in the order they were added.
void AddSystem(System* system);
void RemoveSystem(System* system);

/// Runs one frame of `unscaledDt` real seconds.
void Tick(float unscaledDt);
/// Runs `frames` frames of `dt` seconds (headless runs and tests).
void RunFrames(int frames, float dt = 1.0f / 60.0f);
/// Runs frames of `dt` until `seconds` of game time passed.
void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
/// True while Tick runs: scene loads and destroys are then deferred to the frame's end.
bool InFrame();

/// Destroys every object (persistent and templates too), routines, timers and time. Scene
/// registrations and systems stay. Tests call it between cases.
void Reset();

void Quit();
bool QuitRequested();
/// The application went to the background (true) or came back (false).
void SetApplicationPaused(bool paused);
bool IsApplicationPaused();
/// Called at the end of every frame (for the app's frame budget, screenshots).
void SetEndFrameCallback(std::function<void()> fn);
}  // namespace Engine

}  // namespace eng
