// EditorSession: one level being edited in the window. It outlives scene loads, so a drive
// from the editor ("play from here") and the way back keep the edits, the undo history, the
// selection and the view. The editor scene's camera, panel and curve lines read it and call
// it; every change bumps Revision() so they know when to refresh.
//
// Keys: Ctrl+Z undo, Ctrl+Y (or Ctrl+Shift+Z) redo, Ctrl+S save, Tab / Shift+Tab next and
// previous curve, P play from the selected curve; while playing, Escape comes back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/editor/curve_pick.h"
#include "game/editor/editor_camera.h"
#include "game/editor/level_editor.h"

namespace eng {
class GameObject;
}

namespace game {

class RacetrackPath;

inline constexpr const char* EditorSceneName = "EditorScene";

/// What the panel's +/- buttons change on the selected curve.
enum class CurveField { Length, AngleX, AngleY, AngleZ, WidenLeft, WidenRight };
/// What they change on the selected object.
enum class ObjectField { Distance, Offset };

class EditorSession : public eng::Behaviour {
  ENG_COMPONENT(EditorSession)
 public:
  EditorSession() = default;
  EditorSession(const EditorSession&) = default;  // never cloned: one per run

  /// The session of this run, or null before Create.
  static EditorSession* Instance();
  /// Opens `path` in a new session (kept across scene loads). Null, with one line in
  /// `error`, when the level cannot be read or built.
  static EditorSession* Create(const std::string& path, std::string& error);

  LevelEditor& Editor() { return *editor_; }
  int Revision() const { return revision_; }
  /// The line the panel shows: the builder's update message after an edit, else what the
  /// last action did.
  const std::string& Status() const { return status_; }

  EditorView View;
  bool ViewSet = false;  // false until the camera first framed the track

  // Selection: curves by index in the track, level objects by index in Objects().
  int SelectedCurveIndex() const { return curve_; }
  RacetrackCurve* SelectedCurve() const;
  void SelectCurve(int index);
  void StepCurve(int by);
  int SelectedObjectIndex() const { return object_; }
  LevelEditObject* SelectedObject() const;
  void StepObject(int by);
  /// Selects the curve the ray through a screen point (bottom-left origin) points at.
  bool ClickAt(eng::Vector2 screen);
  /// Every curve's path in the world, as of the last edit.
  const std::vector<CurvePath>& Paths();

  // Edits of the selection; false (nothing changed) with the reason in Status().
  static float Value(const RacetrackCurve& curve, CurveField field);
  bool Nudge(CurveField field, float by);
  bool NextTemplate(int by);
  bool ToggleJump();
  bool ToggleAlign();
  bool AddCurve();
  bool InsertCurve();
  bool DeleteCurve();
  bool CreateCircuit();
  /// Adds coins on the road at the selected curve's start, and selects them.
  bool AddObject();
  bool NudgeObject(ObjectField field, float by);
  bool DeleteObject();
  bool Undo();
  bool Redo();
  bool Save();

  /// Drives the level as it stands from the selected curve's start (the curve before it when
  /// it is a jump) in the main scene with the usual controls.
  bool PlayFromHere();
  bool Playing() const { return playing_; }
  /// Back from a drive: loads the editor scene, where the session takes up where it was.
  void BackToEditor();
  /// Called by the editor scene as it is built: the edited level shows again.
  void Resume();

  /// Level number the drive is played as: NN of "level_NN.json", else 1.
  static int LevelNumberOf(const std::string& path);

  void Update() override;
  void OnDestroy() override;

 private:
  void ShowBackHint();
  bool Edited(const std::string& what, bool ok);
  void Changed();
  void Clamp();
  float CurveStart(int index);

  std::shared_ptr<LevelEditor> editor_;
  eng::Handle<eng::GameObject> level_;
  int curve_ = 0;
  int object_ = -1;
  int revision_ = 0;
  int edits_ = 0;  // edit events written to the trace
  std::shared_ptr<const RacetrackPath> pathOf_;  // the track path paths_ was measured on
  std::vector<CurvePath> paths_;
  std::string status_;
  bool playing_ = false;
  int sceneToken_ = 0;
};

}  // namespace game
