/*
 * Holds one clock state that the frame loop advances and the getters read. Between BeginFixedStep
 * and EndFixedStep, deltaTime and time answer from the physics clock instead of the frame clock.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace eng::Time {

namespace {
struct TimeState {
  float dt = 0, unscaledDt = 0, fixedDt = kFixedDeltaTime;
  // Summed as doubles so small steps are not lost in a long run; the getters narrow to float.
  double time = 0, unscaledTime = 0, fixedTime = 0;
  float scale = 1;
  int frame = 0;
  int targetFps = -1;
  bool inFixed = false;
};
TimeState& S() {
  static TimeState s;
  return s;
}
}  // namespace

float deltaTime() { return S().inFixed ? S().fixedDt : S().dt; }
float unscaledDeltaTime() { return S().unscaledDt; }
float fixedDeltaTime() { return S().fixedDt; }
void SetFixedDeltaTime(float s) { S().fixedDt = std::max(0.0001f, s); }
float time() { return static_cast<float>(S().inFixed ? S().fixedTime : S().time); }
float unscaledTime() { return static_cast<float>(S().unscaledTime); }
float fixedTime() { return static_cast<float>(S().fixedTime); }
float timeScale() { return S().scale; }
void SetTimeScale(float s) { S().scale = std::max(0.0f, s); }
int frameCount() { return S().frame; }
bool inFixedStep() { return S().inFixed; }
int targetFrameRate() { return S().targetFps; }
void SetTargetFrameRate(int fps) { S().targetFps = fps; }

void BeginFrame(float unscaledDt) {
  TimeState& s = S();
  // A 0.5 s hitch counts as 0.3333333 s. The unscaled clock adds the clamped value too, so it
  // falls behind real time after such a frame.
  s.unscaledDt = std::clamp(unscaledDt, 0.0f, kMaximumDeltaTime);
  s.dt = s.unscaledDt * s.scale;
  s.time += s.dt;
  s.unscaledTime += s.unscaledDt;
  ++s.frame;
}
void BeginFixedStep() {
  S().inFixed = true;
  S().fixedTime += S().fixedDt;
}
void EndFixedStep() { S().inFixed = false; }
void Reset() {
  // The target frame rate is a setting, not clock state, so it survives the reset.
  int fps = S().targetFps;
  S() = TimeState{};
  S().targetFps = fps;
}

}  // namespace eng::Time
