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
#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/event_system.h"
#include "game/editor/editor_app.h"
#include "game/editor/editor_scene.h"
#include "game/editor/editor_session.h"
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
  bool editing = false;
  int frames = 0;
  float nextCensus = 0;
  int settled = 0;
};

// A trace that lost lines is no record of the run: stop at the first write error.
bool TraceFailed() { return !eng::Trace::WriteError().empty(); }

// One frame; false once the run is over.
bool Frame(Run& run) {
  // A traced run counts the live objects every 10 s of game time, so long runs show leaks.
  constexpr float kCensusSeconds = 10;
  // Headless runs use a fixed frame so a run is the same for a given binary and input.
  constexpr float kFixedFrame = 1.0f / 60.0f;
  constexpr int kSettleFrames = 10;
  const app::Options& opt = run.opt;
  if (eng::Engine::QuitRequested() || TraceFailed()) return false;
  if (eng::Trace::IsOpen() && eng::Time::time() >= run.nextCensus) {
    EmitCensus();
    run.nextCensus += kCensusSeconds;
  }
  if (opt.frames && run.frames >= *opt.frames) return false;
  if (opt.seconds && eng::Time::time() >= *opt.seconds - 1e-6f) return false;
  // A headless editor run without a limit stops a few frames after its input is done.
  if (run.editing && opt.headless && !opt.frames && !opt.seconds && eng::input::ScriptFinished() &&
      ++run.settled > kSettleFrames)
    return false;
  if (!run.display->PumpEvents()) return false;
  eng::Engine::Tick(opt.headless ? kFixedFrame : run.display->FrameSeconds());
  run.display->Present();
  ++run.frames;
  return true;
}

// After the last frame: the screenshot, then everything torn down. The exit code.
int Finish(Run& run) {
  std::string error;
  int rc = 0;
  if (!TraceFailed() && !run.opt.screenshotFile.empty() &&
      !run.display->Screenshot(run.opt.screenshotFile, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    rc = 1;
  }
  if (!eng::FrameProfile::Stop(&error)) {
    std::fprintf(stderr, "stuntway: --frame-times: %s\n", error.c_str());
    rc = 2;
  }
  if (game::NothingToPlay()) rc = 2;
  if (run.editing && !game::EditorOpenError().empty()) {
    std::fprintf(stderr, "stuntway: %s\n", game::EditorOpenError().c_str());
    rc = 2;
  }
  if (run.editing)
    if (const std::string unsaved = game::KeepUnsavedEdits(); !unsaved.empty())
      std::fprintf(stderr, "stuntway: %s\n", unsaved.c_str());
  game::Shutdown();
  eng::Engine::Reset();  // destroys the scene and its routines before the process ends
  eng::Trace::Close();
  if (TraceFailed()) {
    std::fprintf(stderr, "stuntway: %s\n", eng::Trace::WriteError().c_str());
    rc = 2;
  }
  run.display.reset();
  return rc;
}
}  // namespace

int main(int argc, char** argv) {
  static Run run;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = app::ParseCommandLine(args, error);
  if (!parsed) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  run.opt = *parsed;
  const app::Options& opt = run.opt;
  if (opt.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  eng::Log::SetEchoLevel(opt.verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);

  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "stuntway: cannot create data directory '%s': %s\n", opt.dataDir.c_str(),
                 ec.message().c_str());
    return 2;
  }
  if (!opt.eventsFile.empty() && !eng::Trace::Open(opt.eventsFile, &error)) {
    std::fprintf(stderr, "stuntway: %s\n", error.c_str());
    return 2;
  }

  // --edit: headless with an edit script (or nothing) edits in batch; in the window, or
  // headless with timed input or a screenshot, the editor scene runs in the frame loop.
  const bool editing = !opt.editFile.empty();
  if (editing) {
    const bool editScript = !opt.inputFile.empty() && game::IsEditScriptFile(opt.inputFile);
    if (editScript && !opt.screenshotFile.empty()) {
      std::fprintf(stderr,
                   "stuntway: an edit script runs without the editor view: drop --screenshot, "
                   "or give timed input ({\"actions\": [...]})\n");
      return 2;
    }
    if (opt.headless && opt.screenshotFile.empty() && (opt.inputFile.empty() || editScript)) {
      game::EditorOptions edit;
      edit.levelFile = opt.editFile;
      edit.scriptFile = opt.inputFile;
      const int rc = game::RunEditor(edit, error);
      if (rc == 2) std::fprintf(stderr, "stuntway: %s\n", error.c_str());
      eng::Engine::Reset();
      eng::Trace::Close();
      return rc;
    }
    game::RegisterEditorScene(opt.editFile);
  }

  if (!opt.frameTimesFile.empty() && !eng::FrameProfile::Start(opt.frameTimesFile, &error)) {
    std::fprintf(stderr, "stuntway: --frame-times: %s\n", error.c_str());
    return 2;
  }

  run.display = app::CreateDisplay(opt, error);
  if (!run.display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  // Pointer positions and the interface use the size of what is drawn.
  if (auto& renderer = eng::render::RenderSystem::Instance(); renderer.hasTarget())
    eng::Screen::SetSize(renderer.width(), renderer.height());
  else
    eng::ui::SetDrawListNeeded(false);  // nothing draws it
  // Keys, mouse and touches of the window drive the game's input.
  if (!opt.headless) eng::render::AddEventHook([](const SDL_Event& e) { eng::Input::HandleSdlEvent(e); });

  game::BootOptions boot;
  boot.dataDir = opt.dataDir;
  boot.level = opt.level.value_or(0);
  boot.autopilot = opt.autopilot;
  boot.autopilotPad = opt.autopilotPad;
  boot.inputFile = opt.inputFile;
  boot.settingsFile = opt.settingsFile;
  boot.headless = opt.headless;
  if (editing) boot.startScene = game::EditorSceneName;
  if (!game::Boot(boot, error)) {
    std::fprintf(stderr, "stuntway: %s\n", error.c_str());
    return 2;
  }
  // The store is open now: the player's graphics choices, with this run's flags on top.
  run.display->Apply(app::GraphicsChoice::For(eng::KeyValueStore::Main(), opt));

  run.editing = editing;
  return app::RunFrameLoop([] { return Frame(run); }, [] { return Finish(run); });
}
