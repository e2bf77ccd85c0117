/*
 * Blocks until `finish` has run, so both callbacks may use the caller's locals.
 */
#include "app/frame_loop.h"

namespace app {

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

}  // namespace app
