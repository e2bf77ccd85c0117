// Small timed routines for track behaviours: sequencing, one-shot actions, unscaled lerps.
#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace game {

class RacetrackRoutineUtil {
 public:
  /// Runs `first` to its end, then `second`.
  static eng::Routine Then(eng::Routine first, eng::Routine second);
  /// Runs `first`, then Do(second).
  static eng::Routine Then(eng::Routine first, std::function<void()> second);
  /// Calls `action` as soon as it starts, then waits one frame and ends.
  static eng::Routine Do(std::function<void()> action);
  /// Ends at once.
  static eng::Routine EmptyRoutine();
  /// Calls `action` with the elapsed share of `duration` (0..1) once per frame, measured in
  /// unscaled time, until the duration has passed; the last call passes 1. A duration of 0
  /// or less never calls it.
  static eng::Routine LerpUnscaled(float duration, std::function<void(float)> action);
};

}  // namespace game
