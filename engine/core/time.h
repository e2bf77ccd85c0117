// Game time, the way the frame loop advances it. Read anywhere; written only by the loop.
#pragma once

namespace eng {

namespace Time {
inline constexpr float kFixedDeltaTime = 0.02f;  // physics step, seconds
inline constexpr float kMaximumDeltaTime = 0.3333333f;  // longest frame the loop accepts

float deltaTime();          // scaled seconds of this frame (fixed step inside FixedUpdate)
float unscaledDeltaTime();  // real seconds of this frame
float fixedDeltaTime();     // 0.02 unless changed
void SetFixedDeltaTime(float seconds);
float time();               // scaled seconds since start
float unscaledTime();       // unscaled seconds since start
float fixedTime();          // time of the current or last physics step
float timeScale();
void SetTimeScale(float scale);  // negative values clamp to 0
int frameCount();           // frames begun since start
bool inFixedStep();

/// Frame rate the window loop aims for (-1: as fast as vsync allows).
int targetFrameRate();
void SetTargetFrameRate(int fps);

// Written by the frame loop.
void BeginFrame(float unscaledDt);
void BeginFixedStep();
void EndFixedStep();
void Reset();  // back to frame 0, time 0, scale 1 (tests, fresh runs)
}  // namespace Time

}  // namespace eng
