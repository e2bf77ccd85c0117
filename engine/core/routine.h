// Routines: timed sequences written as C++20 coroutines, owned by a behaviour.
//
//   Routine WinRoutine() {
//     co_await Wait(0.1f);        // game seconds; always at least one frame
//     car->Stop();
//     co_await Wait(1.0f);
//     OpenPopup();
//   }
//   StartRoutine(WinRoutine());
//
// A started routine runs at once up to its first co_await. Waits resume after the frame's
// Update hooks (EndOfFrame ones after rendering). Routines end when their behaviour is
// disabled, deactivated or destroyed; the coroutine frame is then destroyed, never resumed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Behaviour;

/// Identifies a started routine; reads as not running once it finished or was stopped.
struct RoutineHandle {
  std::uint64_t id = 0;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
};

/// The coroutine type. Move-only; owned by the scheduler once started.
class Routine {
 public:
  struct promise_type {
    std::uint64_t id = 0;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle Release() {
    Handle h = _h;
    _h = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(_h); }

  /// Awaiting a routine inside another runs it under the same behaviour until it ends.
  struct Awaiter {
    Handle child;
    std::uint64_t childId = 0;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h;
};

namespace detail {
enum class WaitKind { None, Frames, Seconds, UnscaledSeconds, EndOfFrame, Until, Routine };
struct WaitSpec {
  WaitKind kind = WaitKind::None;
  float seconds = 0;
  std::function<bool()> until;
  std::uint64_t routine = 0;
};
struct WaitAwaiter {
  WaitSpec spec;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (scaled); at least one frame, even for 0.
detail::WaitAwaiter Wait(float seconds);
/// Waits `seconds` of real time, unaffected by the time scale; at least one frame.
detail::WaitAwaiter WaitUnscaled(float seconds);
/// Resumes in the next frame.
detail::WaitAwaiter NextFrame();
/// Resumes at the end of this frame, after rendering.
detail::WaitAwaiter EndOfFrame();
/// Resumes in the first later frame in which `pred` is true.
detail::WaitAwaiter WaitUntil(std::function<bool()> pred);
/// Resumes once the given routine has ended (at once if it is not running).
detail::WaitAwaiter WaitFor(RoutineHandle other);
inline detail::WaitAwaiter operator co_await(RoutineHandle other) { return WaitFor(other); }

// Used by the frame loop and by Behaviour.
namespace Scheduler {
RoutineHandle Start(Behaviour* owner, Routine routine);
void Stop(std::uint64_t id);
void StopAll(const Behaviour* owner);
void RunFrame();       // after Update hooks
void RunEndOfFrame();  // after rendering
void AddTimer(Behaviour* owner, const std::string& name, std::function<void()> fn, float delay,
              float rate);
void CancelTimers(const Behaviour* owner, const std::string* name);  // null: all of owner's
bool HasTimer(const Behaviour* owner, const std::string& name);
void RunTimers();      // after routines
void Reset();          // drop everything (tests)
int Count();           // running routines
}  // namespace Scheduler

}  // namespace eng
