#include "engine/core/frame_profile.h"

#include <time.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng::FrameProfile {

namespace detail {
bool g_enabled = false;
}

namespace {
struct State {
  std::string path;
  std::FILE* file = nullptr;
  FramePhase phase = FramePhase::Logic;
  long long mark = 0;       // clock at the last switch
  long long frameWall = 0;  // clock at the start of the frame
  long long frameCpu = 0;   // the thread's CPU time then
  std::array<long long, kFramePhaseCount> spent{};
  // Kept in memory and written at the end, so writing costs the frames nothing.
  std::vector<std::array<float, kFramePhaseCount>> frames;
  // The process's CPU time since it started (the loader's work before main included) at the
  // end of each frame: what a frame costs the player from the tap on the icon.
  std::vector<float> processMs;
};
State& S() {
  static State s;
  return s;
}
// Phases are timed with the monotonic clock (reading the thread's CPU clock costs 20 times
// as much, more than a phase itself often takes); once per frame the thread's CPU time says
// how much of the frame the thread really ran, and a frame that lost the core to another
// process is scaled down to it.
long long Ns(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
long long WallNs() {
  return Ns(CLOCK_MONOTONIC);
}
long long CpuNs() {
  return Ns(CLOCK_THREAD_CPUTIME_ID);
}
float ProcessMs() {
  return static_cast<float>(static_cast<double>(Ns(CLOCK_PROCESS_CPUTIME_ID)) / 1e6);
}
}  // namespace

void detail::Switch(FramePhase phase) {
  State& s = S();
  if (phase == s.phase) return;
  const long long now = WallNs();
  s.spent[static_cast<int>(s.phase)] += now - s.mark;
  s.mark = now;
  s.phase = phase;
}

void detail::FrameDone() {
  State& s = S();
  const long long now = WallNs();
  s.spent[static_cast<int>(s.phase)] += now - s.mark;
  const long long cpu = CpuNs();
  const long long wall = now - s.frameWall;
  const double scale =
      wall > 0 && cpu - s.frameCpu < wall ? static_cast<double>(cpu - s.frameCpu) / wall : 1.0;
  std::array<float, kFramePhaseCount> us{};
  for (int i = 0; i < kFramePhaseCount; ++i)
    us[i] = static_cast<float>(static_cast<double>(s.spent[i]) * scale / 1000.0);
  s.frames.push_back(us);
  s.processMs.push_back(ProcessMs());
  s.spent.fill(0);
  s.phase = FramePhase::Logic;
  s.frameCpu = cpu;
  s.mark = s.frameWall = WallNs();
}

bool Start(const std::string& path, std::string* error) {
  State& s = S();
  detail::g_enabled = false;  // a failed restart records nothing
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  // Opened now so a bad path is known before the run rather than after it.
  s.file = std::fopen(path.c_str(), "w");
  if (!s.file) {
    if (error) *error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  s.path = path;
  s.frames.clear();
  s.frames.reserve(1 << 15);
  s.processMs.clear();
  s.processMs.reserve(1 << 15);
  s.spent.fill(0);
  s.phase = FramePhase::Logic;
  s.frameCpu = CpuNs();
  s.mark = s.frameWall = WallNs();
  detail::g_enabled = true;
  return true;
}

bool Stop(std::string* error) {
  State& s = S();
  detail::g_enabled = false;
  if (!s.file) return true;
  bool ok = std::fputs("frame,logic_us,physics_us,interface_us,render_us,process_cpu_ms\n", s.file) >= 0;
  for (size_t i = 0; i < s.frames.size() && ok; ++i) {
    const auto& f = s.frames[i];
    ok = std::fprintf(s.file, "%zu,%.2f,%.2f,%.2f,%.2f,%.3f\n", i, f[0], f[1], f[2], f[3], s.processMs[i]) > 0;
  }
  ok = std::fclose(s.file) == 0 && ok;
  s.file = nullptr;
  s.frames.clear();
  s.processMs.clear();
  if (!ok && error) *error = "could not write all of '" + s.path + "'";
  return ok;
}

}  // namespace eng::FrameProfile
