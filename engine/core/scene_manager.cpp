/*
 * Keeps the registered scenes in a map and replaces the active one by unloading the world and
 * running the chosen scene's build function. A load asked for inside a frame is only noted as a
 * pending name, and ProcessPending carries it out at the frame's end. Background loads wait in a
 * queue: UpdateAsync raises their progress and ProcessPending finishes the first one that is
 * ready.
 */
#include "engine/core/scene_manager.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace eng {

namespace {
struct Entry {
  int index;
  SceneManager::Builder build;
};
struct SceneState {
  std::map<std::string, Entry, std::less<>> scenes;
  Scene active;
  std::string pending;  // scene to load at the frame's end
  std::vector<std::shared_ptr<AsyncOperation>> async;
  CallbackList<const Scene&> listeners;
};
SceneState& S() {
  static SceneState s;
  return s;
}
}  // namespace

struct SceneLoader {
  static void LoadNow(const std::string& name) {
    auto it = S().scenes.find(name);
    if (it == S().scenes.end()) return;
    World::Get().UnloadScene();
    // Set before the build runs, so a builder that asks for the active scene already gets the new
    // one.
    S().active = Scene{name, it->second.index};
    World& w = World::Get();
    // The hold spans the whole build, so held hooks are released only after the builder has
    // returned, and before the trace event and the listeners.
    ++w.holdHooks;
    it->second.build();
    --w.holdHooks;
    w.ReleaseHeldHooks();
    Trace::Emit("scene_loaded", {{"name", name}, {"index", it->second.index}});
    S().listeners.Call(S().active);
  }
  static void Step(AsyncOperation& op) {
    if (op._done) return;
    // Three calls take progress from 0 to 0.3, 0.6 and 0.9. The min stops it at exactly the value
    // Ready tests for; Finish adds the rest.
    if (op._progress < 0.9f) op._progress = std::min(0.9f, op._progress + 0.3f);
  }
  static bool Ready(AsyncOperation& op) { return !op._done && op._progress >= 0.9f && op.allowSceneActivation; }
  static void Finish(AsyncOperation& op) {
    LoadNow(op._scene);
    op._progress = 1.0f;
    op._done = true;
  }
  static std::shared_ptr<AsyncOperation> Make(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_scene = std::move(name);
    return op;
  }
};

namespace SceneManager {

void Register(const std::string& name, int buildIndex, Builder build) {
  S().scenes[name] = Entry{buildIndex, std::move(build)};
}

bool Exists(std::string_view name) { return S().scenes.find(name) != S().scenes.end(); }

void LoadScene(std::string_view name) {
  if (!Exists(name)) {
    Log::Error("LoadScene: scene '" + std::string(name) + "' is not registered");
    return;
  }
  // A second call in the same frame overwrites the pending name, so the last request wins.
  if (Engine::InFrame())
    S().pending = std::string(name);
  else
    SceneLoader::LoadNow(std::string(name));
}

void LoadScene(int buildIndex) {
  // The map is sorted by name, so of two scenes sharing an index the first by name is loaded.
  for (auto& [name, e] : S().scenes)
    if (e.index == buildIndex) return LoadScene(name);
  Log::Error("LoadScene: no scene has build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
  if (!Exists(name)) {
    Log::Error("LoadSceneAsync: scene '" + std::string(name) + "' is not registered");
    return nullptr;
  }
  auto op = SceneLoader::Make(std::string(name));
  // The queue shares ownership, so the load still completes if the caller drops the returned
  // pointer.
  S().async.push_back(op);
  return op;
}

Scene GetActiveScene() { return S().active; }
int sceneCountInBuildSettings() { return static_cast<int>(S().scenes.size()); }

int AddLoadedListener(std::function<void(const Scene&)> fn) { return S().listeners.Add(std::move(fn)); }
void RemoveLoadedListener(int token) { S().listeners.Remove(token); }

void UpdateAsync() {
  for (auto& op : S().async) SceneLoader::Step(*op);
}

void ProcessPending() {
  // One load per frame: a blocking load wins over background ones asked for meanwhile.
  if (!S().pending.empty()) {
    // Taken out before loading: a builder or listener may set a new pending name, which clearing
    // afterwards would lose.
    std::string name = std::move(S().pending);
    S().pending.clear();
    SceneLoader::LoadNow(name);
    return;
  }
  for (auto it = S().async.begin(); it != S().async.end(); ++it) {
    if (SceneLoader::Ready(**it)) {
      // Finish runs builders and listeners that may queue more loads and so invalidate the
      // iterator. The copy keeps the operation alive once it is erased.
      auto op = *it;
      S().async.erase(it);
      SceneLoader::Finish(*op);
      return;
    }
  }
}

void Reset() {
  S().active = Scene{};
  S().pending.clear();
  S().async.clear();
}

}  // namespace SceneManager
}  // namespace eng
