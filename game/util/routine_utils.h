// RoutineUtils: routines that call back once after a delay. The caller starts the returned
// routine on a behaviour of its choice, which owns it (it ends with that behaviour).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class RoutineUtils : public eng::Behaviour {
  ENG_COMPONENT(RoutineUtils)
 public:
  /// Waits `time` game seconds (at least one frame), then calls `callback` once if set.
  static eng::Routine Run(float time, std::function<void()> callback);
  /// The same, calling `callback(index)`.
  static eng::Routine Run(float time, int index, std::function<void(int)> callback);
};

}  // namespace game
