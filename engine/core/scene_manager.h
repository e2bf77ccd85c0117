// Scenes: built by code, registered by name and build index, loaded one at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
};

/// A background scene load. Progress climbs to 0.9 over a few frames and stays there until
/// allowSceneActivation is set; the scene then replaces the loaded one at the frame's end.
class AsyncOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  bool allowSceneActivation = true;

 private:
  friend struct SceneLoader;
  float _progress = 0;
  bool _done = false;
  std::string _scene;
};

namespace SceneManager {
using Builder = std::function<void()>;
/// Registers (or replaces) a scene. `build` creates its objects.
void Register(const std::string& name, int buildIndex, Builder build);
bool Exists(std::string_view name);
/// Loads a scene: every object not marked persistent is destroyed and the scene is built.
/// Inside a frame this happens at the frame's end; outside, at once. Unknown scenes are
/// logged and ignored.
void LoadScene(std::string_view name);
void LoadScene(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
Scene GetActiveScene();
int sceneCountInBuildSettings();

int AddLoadedListener(std::function<void(const Scene&)> fn);
void RemoveLoadedListener(int token);

// Frame loop.
void UpdateAsync();    // early in the frame
void ProcessPending(); // at the frame's end
void Reset();          // forget the active scene and pending loads (registrations stay)
}  // namespace SceneManager

}  // namespace eng
