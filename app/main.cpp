// stuntway: play in a window, or run headless for tests (see --help).
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "engine/core/engine.h"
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
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = app::ParseCommandLine(args, error);
  if (!parsed) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  app::Options opt = *parsed;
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

  auto display = app::CreateDisplay(opt, error);
  if (!display) {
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
  display->Apply(app::GraphicsChoice::For(eng::KeyValueStore::Main(), opt));

  // Headless runs use a fixed frame so a run is the same for a given binary and input.
  const float fixedFrame = 1.0f / 60.0f;
  int frames = 0;
  // A traced run counts the live objects every 10 s of game time, so long runs show leaks.
  constexpr float kCensusSeconds = 10;
  float nextCensus = 0;
  constexpr int kSettleFrames = 10;
  int settled = 0;
  // A trace that lost lines is no record of the run: stop at the first write error.
  auto traceFailed = [] { return !eng::Trace::WriteError().empty(); };
  while (!eng::Engine::QuitRequested() && !traceFailed()) {
    if (eng::Trace::IsOpen() && eng::Time::time() >= nextCensus) {
      EmitCensus();
      nextCensus += kCensusSeconds;
    }
    if (opt.frames && frames >= *opt.frames) break;
    if (opt.seconds && eng::Time::time() >= *opt.seconds - 1e-6f) break;
    // A headless editor run without a limit stops a few frames after its input is done.
    if (editing && opt.headless && !opt.frames && !opt.seconds && eng::input::ScriptFinished() &&
        ++settled > kSettleFrames)
      break;
    if (!display->PumpEvents()) break;
    eng::Engine::Tick(opt.headless ? fixedFrame : display->FrameSeconds());
    display->Present();
    ++frames;
  }

  int rc = 0;
  if (!traceFailed() && !opt.screenshotFile.empty() &&
      !display->Screenshot(opt.screenshotFile, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    rc = 1;
  }
  if (game::NothingToPlay()) rc = 2;
  if (editing && !game::EditorOpenError().empty()) {
    std::fprintf(stderr, "stuntway: %s\n", game::EditorOpenError().c_str());
    rc = 2;
  }
  if (editing)
    if (const std::string unsaved = game::KeepUnsavedEdits(); !unsaved.empty())
      std::fprintf(stderr, "stuntway: %s\n", unsaved.c_str());
  game::Shutdown();
  eng::Engine::Reset();  // destroys the scene and its routines before the process ends
  eng::Trace::Close();
  if (traceFailed()) {
    std::fprintf(stderr, "stuntway: %s\n", eng::Trace::WriteError().c_str());
    rc = 2;
  }
  return rc;
}
