// stuntway: play in a window, or run headless for tests (see --help).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/frame_loop.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/event_system.h"
#include "game/editor/editor_app.h"
#include "game/scenes/boot.h"

namespace {
/// Live objects (those with a component) and components of the loaded and persistent scenes.
void EmitCensus() {
  const std::vector<eng::Component*> components = eng::FindObjectsOfType<eng::Component>(true);
  std::unordered_set<const eng::GameObject*> objects;
  for (const eng::Component* c : components) objects.insert(c->gameObject());
  eng::Trace::Emit("objects", {{"live", objects.size()}, {"components", components.size()}});
}

// What a run keeps between frames. It outlives main(): in the browser the frames run after
// main has returned.
struct Run {
  app::Options opt;
  std::unique_ptr<app::Display> display;
  int frames = 0;
  float nextCensus = 0;
};

// A trace that lost lines is no record of the run: stop at the first write error.
bool TraceFailed() { return !eng::Trace::WriteError().empty(); }

// One frame; false once the run is over.
bool Frame(Run& run) {
  // A traced run counts the live objects every 10 s of game time, so long runs show leaks.
  constexpr float kCensusSeconds = 10;
  return app::RunFrameLoop([] { return Frame(run); }, [] { return Finish(run); });
}
