/*
 * Builds routines for track behaviours by awaiting other routines in turn. Do wraps a plain
 * callback as a routine, which lets Then chain one after a routine.
 */
#include "game/track/racetrack_routine_util.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

eng::Routine RacetrackRoutineUtil::Then(eng::Routine first, eng::Routine second) {
  co_await std::move(first);
  co_await std::move(second);
}

eng::Routine RacetrackRoutineUtil::Then(eng::Routine first, std::function<void()> second) {
  co_await std::move(first);
  co_await Do(std::move(second));
}

eng::Routine RacetrackRoutineUtil::Do(std::function<void()> action) {
  if (action) action();
  co_await eng::NextFrame();
}

eng::Routine RacetrackRoutineUtil::EmptyRoutine() {
  co_return;
}

eng::Routine RacetrackRoutineUtil::LerpUnscaled(float duration, std::function<void(float)> action) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // Time is added before the call, so the last call overshoots and is clamped: 1.02 of 1 second
    // passes 1.
    elapsed += eng::Time::unscaledDeltaTime();
    if (action) action(std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await eng::EndOfFrame();
  }
}

}  // namespace game
