/*
 * Registers a scene builder that runs on each load of the editor scene. The builder finds the
 * running session or creates it on the first load, then makes a light, an orbiting camera, curve
 * lines and a panel around it. Edits, selection and view live in the session, so these scene
 * objects can be rebuilt after a drive without losing them. A failed opening leaves its reason in
 * a shared string and quits the engine.
 */
#include "game/editor/editor_scene.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_factory.h"
#include "game/editor/editor_camera.h"
#include "game/editor/editor_curve_lines.h"
#include "game/editor/editor_handles.h"
#include "game/editor/editor_panel.h"
#include "game/editor/editor_session.h"
#include "game/framework/pool_utils.h"
#include "game/framework/sound_manager.h"

namespace game {

namespace {
// A function-local static, so the reference EditorOpenError() hands out stays valid for the whole
// run, even after the engine was told to quit.
std::string& OpenError() {
  static std::string error;
  return error;
}

/// The whole track in view, from the session's angles.
void FrameTrack(EditorSession& session) {
  // The points of all curves go into one list, so the view is framed on the track as a whole.
  std::vector<eng::Vector3> points;
  for (const CurvePath& p : session.Paths()) points.insert(points.end(), p.Points.begin(), p.Points.end());
  session.View.Pitch = 55;
  session.View.Frame(points);
  session.ViewSet = true;
}

void BuildEditorScene(const std::string& path) {
  EditorSession* session = EditorSession::Instance();
  // Null only until the level was opened; on the way back from a drive the session is found here
  // and the file is not read again.
  if (!session) {
    session = EditorSession::Create(path, OpenError());
    if (!session) {
      eng::Engine::Quit();
      return;
    }
  }
  session->Resume();

  // No fog: the whole track is seen from afar (a drive's level sets its own look again).
  eng::RenderSettings::Reset();
  eng::RenderSettings::Current().fog = false;

  eng::GameObject::Create("SoundManager")->AddComponent<Tamsel::SoundManager>();
  eng::GameObject* sun = eng::GameObject::Create("Directional Light");
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<eng::Light>();

  eng::GameObject* rig = eng::GameObject::Create("MainCamera");
  rig->tag = "MainCamera";
  auto* camera = rig->AddComponent<eng::Camera>();
  camera->fieldOfView = session->View.FieldOfView;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 6000;
  camera->clearFlags = eng::Camera::ClearFlags::SolidColor;
  camera->backgroundColor = eng::Color(0.24f, 0.29f, 0.36f, 1);
  auto* orbit = rig->AddComponent<EditorCamera>();
  // The camera works directly on the session's view, so orbiting and zooming are still there when
  // a later load builds a new camera.
  orbit->View = &session->View;
  orbit->OnClick = [](eng::Vector2 screen) {
    if (EditorSession* s = EditorSession::Instance()) s->ClickAt(screen);
  };
  // Runs once per session; later loads keep the view the user left. It has to come before the
  // LateUpdate below, which places the camera from that view.
  if (!session->ViewSet) FrameTrack(*session);
  orbit->LateUpdate();  // in place from the first frame

  eng::GameObject::Create("CurveLines")->AddComponent<EditorCurveLines>();
  eng::GameObject* canvas = eng::ui::CreateCanvas("Canvas")->gameObject();
  EditorHandles::Build(canvas);
  EditorPanel::Build(canvas);
}
}  // namespace

void RegisterEditorScene(const std::string& path) {
  OpenError().clear();
  // Not a build index the game counts through: the game's scenes keep 0 and 1.
  eng::SceneManager::Register(EditorSceneName, 100, [path] {
    Tamsel::PoolUtils::CreateScenePools();
    BuildEditorScene(path);
  });
}

const std::string& EditorOpenError() { return OpenError(); }

std::string KeepUnsavedEdits() {
  EditorSession* session = EditorSession::Instance();
  if (!session || !session->Editor().Modified()) return "";
  const std::string path = session->Editor().FilePath() + ".unsaved";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << session->Editor().Text();
  // Closing flushes the buffer, so a write that fails only at the end, as on a full disk, still
  // shows in the stream state tested next.
  out.close();
  if (!out) return "edits to " + session->Editor().FilePath() + " were not saved, and " + path +
                   " cannot be written";
  return "edits to " + session->Editor().FilePath() + " were not saved; they are in " + path;
}

}  // namespace game
