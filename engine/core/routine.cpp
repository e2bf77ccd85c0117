// Routines and timers (routine.h): the scheduler that resumes them each frame.
//
// clang-format off
// Index of this file:
// [SECTION] state
// [SECTION] routines and waits
// [SECTION] starting and running
// [SECTION] timers
// clang-format on
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

// [SECTION] state

namespace {

// The scheduler's record of one routine. It owns the coroutine frame behind `handle`, and it can
// outlive that frame: stopping destroys the frame, while the record stays in the list until
// Compact deletes it.
struct RoutineState {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  Routine::Handle handle;
  detail::WaitSpec wait;
  int waitFrame = 0;      // frame the wait began; never resumed in that frame
  double until = 0;       // time the wait ends
  bool stopped = false;
  bool running = false;
};

struct Timer {
  Behaviour* owner;
  std::string name;
  std::function<void()> fn;
  double next;
  float rate;
  // Set instead of erasing the timer, so indices stay valid while RunTimers is looping.
  bool cancelled = false;
};

struct SchedulerState {
  std::vector<RoutineState*> routines;  // in start order
  // Holds only routines that have not ended or been stopped; IsRunning and waits on a routine test
  // for presence here.
  std::unordered_map<std::uint64_t, RoutineState*> byId;
  std::vector<Timer> timers;
  // Starts at 1, since id 0 in a RoutineHandle means no routine.
  std::uint64_t next = 1;
  std::vector<std::uint64_t> runningStack;
  double scaledNow = 0, unscaledNow = 0;
};

SchedulerState& S() {
  static SchedulerState s;
  return s;
}

double Now(bool unscaled) {
  return unscaled ? static_cast<double>(Time::unscaledTime()) : static_cast<double>(Time::time());
}

void Destroy(RoutineState* st) {
  if (st->handle) st->handle.destroy();
  st->handle = {};
}

// Resumes one routine; returns true if it has ended.
bool Resume(RoutineState* st) {
  // Cleared before resuming; the next co_await fills it in from await_suspend. A routine left with
  // kind None is not due in any pass.
  st->wait = {};
  st->running = true;
  S().runningStack.push_back(st->id);
  st->handle.resume();
  S().runningStack.pop_back();
  st->running = false;
  // `stopped` covers a routine that stopped itself while running and then suspended at a wait: it
  // counts as ended though its coroutine is not done.
  return st->stopped || st->handle.done();
}

// Ends the routine but leaves the record in the list, because RunPass may be walking it.
void Finish(RoutineState* st) {
  st->stopped = true;
  Destroy(st);
  S().byId.erase(st->id);
}

void Compact() {
  auto& v = S().routines;
  auto it = std::remove_if(v.begin(), v.end(), [](RoutineState* st) {
    if (!st->stopped) return false;
    // A stopped routine that is still on the call stack keeps its record, since Resume reads it
    // after the coroutine returns.
    if (st->running) return false;
    delete st;
    return true;
  });
  v.erase(it, v.end());
}

// Tells whether a suspended routine may resume in this pass. End-of-frame waits belong to the
// end-of-frame pass alone, and the other kinds to the normal pass, where they must also be past
// the frame in which the wait began. So Wait(0) still lasts until the next frame.
bool Due(RoutineState* st, bool endOfFrame) {
  const detail::WaitSpec& w = st->wait;
  if (endOfFrame) return w.kind == detail::WaitKind::EndOfFrame;
  if (w.kind == detail::WaitKind::EndOfFrame || w.kind == detail::WaitKind::None) return false;
  if (Time::frameCount() <= st->waitFrame) return false;
  switch (w.kind) {
    case detail::WaitKind::Frames: return true;
    case detail::WaitKind::Seconds: return Now(false) >= st->until;
    case detail::WaitKind::UnscaledSeconds: return Now(true) >= st->until;
    case detail::WaitKind::Until: return w.until && w.until();
    case detail::WaitKind::Routine: return !S().byId.count(w.routine);
    default: return false;
  }
}

void RunPass(bool endOfFrame) {
  // Routines started during the pass are not resumed in it: they already ran to a wait.
  size_t n = S().routines.size();
  // Goes by index because a resumed routine may start others, and the push_back can move the
  // vector's storage.
  for (size_t i = 0; i < n; ++i) {
    RoutineState* st = S().routines[i];
    if (st->stopped || st->running || !st->handle) continue;
    if (!Due(st, endOfFrame)) continue;
    if (Resume(st)) Finish(st);
  }
  Compact();
}

}  // namespace

// [SECTION] routines and waits

bool RoutineHandle::IsRunning() const { return id != 0 && S().byId.count(id) != 0; }

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_h) _h.destroy();
    _h = o._h;
    o._h = {};
  }
  return *this;
}
Routine::~Routine() {
  if (_h) _h.destroy();
}

// Logs the exception instead of letting it out of resume(), so one failing routine does not break
// the pass over the others.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

// Runs a child routine on behalf of `parent`. Start takes the child to its first wait or its end;
// returning false resumes the parent at once, while true leaves it suspended until the child's id
// is gone from the table.
bool Routine::Awaiter::await_suspend(Handle parent) {
  RoutineState* cur = nullptr;
  auto it = S().byId.find(parent.promise().id);
  if (it != S().byId.end()) cur = it->second;
  // The child gets the parent's owner, so StopAll on that owner stops both.
  RoutineHandle h = Scheduler::Start(cur ? cur->owner : nullptr, Routine(child));
  // The scheduler owns the child's frame now, so the awaiter must let go of it.
  child = {};
  if (!h.IsRunning()) return false;  // ended at once: carry on without a frame's delay
  if (cur) {
    cur->wait = {detail::WaitKind::Routine, 0, {}, h.id};
    // In frame 10 this stores 9, so the frame check in Due already passes in frame 10.
    cur->waitFrame = Time::frameCount() - 1;  // may resume in this frame's pass
  }
  return true;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  auto it = S().byId.find(h.promise().id);
  // A routine that stopped itself is no longer in the table; it just suspends, and Resume then
  // reports it as ended.
  if (it == S().byId.end()) return;
  RoutineState* st = it->second;
  st->wait = spec;
  st->waitFrame = Time::frameCount();
  // The end time is fixed here: Wait(0.5) at time 12 is due in the first pass where the time is at
  // least 12.5.
  if (spec.kind == WaitKind::Seconds) st->until = Now(false) + spec.seconds;
  if (spec.kind == WaitKind::UnscaledSeconds) st->until = Now(true) + spec.seconds;
}

detail::WaitAwaiter Wait(float s) { return {{detail::WaitKind::Seconds, s, {}, 0}}; }
detail::WaitAwaiter WaitUnscaled(float s) { return {{detail::WaitKind::UnscaledSeconds, s, {}, 0}}; }
detail::WaitAwaiter NextFrame() { return {{detail::WaitKind::Frames, 0, {}, 0}}; }
detail::WaitAwaiter EndOfFrame() { return {{detail::WaitKind::EndOfFrame, 0, {}, 0}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> p) {
  return {{detail::WaitKind::Until, 0, std::move(p), 0}};
}
detail::WaitAwaiter WaitFor(RoutineHandle other) {
  // A finished routine is not in the table, so the wait is due at the next check.
  return {{detail::WaitKind::Routine, 0, {}, other.id}};
}

// [SECTION] starting and running

namespace Scheduler {

// Takes over the routine's frame and runs it at once, inside this call, up to its first wait. An
// empty routine, or one that ends before waiting, gives an empty handle.
RoutineHandle Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto* st = new RoutineState;
  st->id = S().next++;
  st->owner = owner;
  st->handle = h;
  // Must be set before Resume, because the await_suspend functions find the record through this
  // id.
  h.promise().id = st->id;
  S().routines.push_back(st);
  S().byId[st->id] = st;
  if (Resume(st)) {
    Finish(st);
    return {};
  }
  return {st->id};
}

// Unknown or already ended ids are ignored. A suspended routine's frame is destroyed here; a
// running one is only marked, since its frame is still executing, and is destroyed once it
// suspends.
void Stop(std::uint64_t id) {
  auto it = S().byId.find(id);
  if (it == S().byId.end()) return;
  RoutineState* st = it->second;
  st->stopped = true;
  S().byId.erase(it);
  if (!st->running) Destroy(st);
}

// Stop changes the id table but does not remove entries from this list, so the loop can go on.
void StopAll(const Behaviour* owner) {
  for (RoutineState* st : S().routines)
    if (st->owner == owner && !st->stopped) Stop(st->id);
}

void RunFrame() { RunPass(false); }
void RunEndOfFrame() {
  RunPass(true);
  // A routine stopped while it ran is destroyed now that it has suspended.
  for (RoutineState* st : S().routines)
    if (st->stopped && !st->running) Destroy(st);
  Compact();
}

// [SECTION] timers

void AddTimer(Behaviour* owner, const std::string& name, std::function<void()> fn, float delay,
              float rate) {
  S().timers.push_back({owner, name, std::move(fn), Now(false) + delay, rate});
}
// A null name cancels all of the owner's timers. They are only marked here, so a timer's own
// callback may call this.
void CancelTimers(const Behaviour* owner, const std::string* name) {
  for (Timer& t : S().timers)
    if (t.owner == owner && (!name || t.name == *name)) t.cancelled = true;
}
bool HasTimer(const Behaviour* owner, const std::string& name) {
  for (const Timer& t : S().timers)
    if (!t.cancelled && t.owner == owner && t.name == name) return true;
  return false;
}
void RunTimers() {
  double now = Now(false);
  // Timers added by a callback lie past n and wait for the next call.
  size_t n = S().timers.size();
  for (size_t i = 0; i < n; ++i) {
    if (S().timers[i].cancelled || now < S().timers[i].next) continue;
    std::function<void()> fn = S().timers[i].fn;  // the call may add timers
    if (S().timers[i].rate > 0) {
      S().timers[i].next += S().timers[i].rate;
      // With rate 1 and next 10, a call at 10.2 sets next to 11. A call at 12.5 would also give
      // 11, already past, so next becomes 13.5 and the missed calls are dropped.
      if (S().timers[i].next <= now) S().timers[i].next = now + S().timers[i].rate;
    } else {
      // Marked before the call, so HasTimer no longer reports this timer inside its own callback.
      S().timers[i].cancelled = true;
    }
    fn();
  }
  std::erase_if(S().timers, [](const Timer& t) { return t.cancelled; });
}

// Drops all routines and timers but leaves the id counter running, so a RoutineHandle from before
// the reset cannot match a later routine.
void Reset() {
  for (RoutineState* st : S().routines) {
    Destroy(st);
    delete st;
  }
  S().routines.clear();
  S().byId.clear();
  S().timers.clear();
  S().runningStack.clear();
}

// Counts the id table, not the list, which may still hold stopped records.
int Count() { return static_cast<int>(S().byId.size()); }

}  // namespace Scheduler

}  // namespace eng
