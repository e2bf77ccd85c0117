// Runs engine frames until a condition holds or a wall-clock limit passes (requests and
// servers run in real time while the frames go as fast as they can).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/engine.h"

namespace test {

// The default limit only stops a run that would never finish: a loopback request under the
// sanitizers on a busy two-core machine can take seconds.
inline bool RunFramesUntil(const std::function<bool()>& done, double limitSeconds = 30.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    eng::Engine::Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace test
