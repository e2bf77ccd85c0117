#include <emscripten.h>

#include <cstdio>
#include <utility>

#include "app/frame_loop.h"

namespace app {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  int rc = loop->finish();
  std::fprintf(stderr, "stuntway: the run ended (exit code %d)\n", rc);
  delete loop;
}
}  // namespace

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  auto* loop = new Loop{std::move(frame), std::move(finish)};
  // 0: the browser's frame rate (requestAnimationFrame); main returns and the page goes on.
  emscripten_set_main_loop_arg(OneFrame, loop, 0, false);
  return 0;
}

}  // namespace app
