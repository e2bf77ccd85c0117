// CPU time of each frame, split by what the frame spent it on; off unless a run asks for it.
//
//   FrameProfile::Start("frames.csv", &error);   // one line per frame from now on
//   ... Engine::Tick attributes its work with Enter(phase) at each change of phase ...
//   FrameProfile::Stop();                        // writes the file
#pragma once

#include <string>

namespace eng {

/// What a part of the frame does: game logic (behaviour hooks, routines, timers, scene loads),
/// physics (the simulation and its contact hooks), interface (input, pointer events, the
/// interface walk, tweens) or render submission.
enum class FramePhase : unsigned char { Logic, Physics, Interface, Render };
inline constexpr int kFramePhaseCount = 4;

namespace FrameProfile {
/// Starts recording; the file is written by Stop. False, with the reason in `error`, when
/// the file cannot be created.
bool Start(const std::string& path, std::string* error = nullptr);
/// Writes "frame,logic_us,physics_us,interface_us,render_us,process_cpu_ms" and one line per
/// recorded frame; the last column is the process's CPU time since it started, at the frame's end.
/// False, with the reason in `error`, when the file could not be written whole.
bool Stop(std::string* error = nullptr);

namespace detail {
extern bool g_enabled;
void Switch(FramePhase phase);
void FrameDone();
}  // namespace detail

inline bool Enabled() {
  return detail::g_enabled;
}

/// The CPU time from now on belongs to `phase`; a no-op unless recording.
inline void Enter(FramePhase phase) {
  if (detail::g_enabled) detail::Switch(phase);
}
/// Closes the frame's line (called once at the end of each frame).
inline void EndFrame() {
  if (detail::g_enabled) detail::FrameDone();
}
}  // namespace FrameProfile

}  // namespace eng
