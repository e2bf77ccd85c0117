#include "game/util/routine_utils.h"

namespace game {

eng::Routine RoutineUtils::Run(float time, std::function<void()> callback) {
  co_await eng::Wait(time);
  // Dropped before the call, so a callback that starts this again gets a fresh one.
  std::function<void()> fn = std::move(callback);
  callback = nullptr;
  if (fn) fn();
}

eng::Routine RoutineUtils::Run(float time, int index, std::function<void(int)> callback) {
  co_await eng::Wait(time);
  std::function<void(int)> fn = std::move(callback);
  callback = nullptr;
  if (fn) fn(index);
}

}  // namespace game
