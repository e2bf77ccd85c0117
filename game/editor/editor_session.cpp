/*
 * Holds the state of one editing run and turns panel, mouse and key actions into calls on the
 * level editor. An edit takes the current selection, asks the editor to change it, and passes the
 * result through Edited(), which stores the message, traces the edit, bumps the revision and pulls
 * the selection back into range. Playing registers a copy of the level under a level resource
 * name, hides the edited one and loads the main scene. Coming back loads the editor scene, whose
 * builder calls Resume() to show the level again.
 */
#include "game/editor/editor_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_app_open_ads.h"
#include "game/editor/editor_app.h"
#include "game/framework/constants.h"
#include "game/level/level_builder.h"
#include "game/save/game_models.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_builder.h"
#include "game/track/racetrack_host_services.h"
#include "game/track/racetrack_path.h"

namespace game {

namespace {
using eng::json::Json;

/// The road templates a curve can take, as curves name them ("road/railed").
std::vector<std::string> RoadTemplates() {
  // The folder is read on each call, so a template added while the editor runs is found. With the
  // error code, a folder that can't be opened gives an empty list instead of an exception.
  std::vector<std::string> out;
  std::error_code ec;
  const std::filesystem::path dir = eng::ContentPath("templates/road");
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") out.push_back("road/" + e.path().stem().string());
  // Directory order is unspecified; sorting gives NextTemplate() a fixed order to step through.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

// [SECTION] opening

EditorSession* EditorSession::Instance() {
  return eng::FindObjectOfType<EditorSession>(true);
}

// The level is opened before any session object exists, so a failure only has to destroy the level
// object, and Instance() stays null.
EditorSession* EditorSession::Create(const std::string& path, std::string& error) {
  auto editor = std::make_shared<LevelEditor>();
  eng::GameObject* level = eng::GameObject::Create("EditedLevel");
  if (!editor->Open(path, *level, error)) {
    eng::DestroyImmediate(level);
    return nullptr;
  }
  // Both the level and the session must survive scene loads: a drive replaces the scene, and the
  // way back needs the same objects.
  eng::DontDestroyOnLoad(level);
  eng::GameObject* go = eng::GameObject::Create("EditorSession");
  eng::DontDestroyOnLoad(go);
  auto* session = go->AddComponent<EditorSession>();
  session->editor_ = editor;
  session->level_ = level;
  session->status_ = editor->Message();
  // Hooked up after Open(), so opening the file does not itself count as a change.
  editor->OnChanged = [session] { session->Changed(); };
  // Fires for every loaded scene, but adds the hint only during a drive. The token is kept so that
  // OnDestroy() can remove the listener.
  session->sceneToken_ = eng::SceneManager::AddLoadedListener([](const eng::Scene& scene) {
    EditorSession* me = Instance();
    if (me && me->playing_ && scene.name != EditorSceneName) me->ShowBackHint();
  });
  // An editing run is no launch of the game: no app-open ad over the editor or its drives.
  for (AdsAppOpenAds* ads : eng::FindObjectsOfType<AdsAppOpenAds>(true)) ads->IsOff = true;
  eng::Trace::Emit("edit_open", {{"file", path},
                                 {"curves", editor->Curves().size()},
                                 {"objects", editor->Objects().size()},
                                 {"window", true}});
  return session;
}

// One edit may bump the revision here and again in Edited(), so readers should test whether it
// differs, not count steps.
void EditorSession::Changed() {
  ++revision_;
  Clamp();
}

// Keeps both indices usable after curves or objects disappear. With 3 objects left, object_ 4
// becomes 2; with none left it becomes -1, which means no selection. curve_ stays at 0 for an
// empty track, and SelectedCurve() then returns null.
void EditorSession::Clamp() {
  const int curves = static_cast<int>(editor_->Curves().size());
  curve_ = std::clamp(curve_, 0, std::max(curves - 1, 0));
  const int objects = static_cast<int>(editor_->Objects().size());
  if (object_ >= objects) object_ = objects - 1;
}

// [SECTION] selection

RacetrackCurve* EditorSession::SelectedCurve() const {
  const std::vector<RacetrackCurve*> curves = editor_->Curves();
  return curve_ >= 0 && curve_ < static_cast<int>(curves.size()) ? curves[curve_] : nullptr;
}

void EditorSession::SelectCurve(int index) {
  const int count = static_cast<int>(editor_->Curves().size());
  if (count == 0) return;
  // Wraps at both ends; the added count makes a negative remainder positive. With 5 curves, -1
  // gives 4 and 5 gives 0.
  curve_ = ((index % count) + count) % count;
  ++revision_;
  if (RacetrackCurve* c = SelectedCurve()) {
    status_ = "selected " + editor_->CurveName(*c);
    eng::Trace::Emit("edit_select", {{"curve", editor_->CurveName(*c)}, {"index", curve_}});
  }
}

void EditorSession::StepCurve(int by) {
  SelectCurve(curve_ + by);
  // Stepping may go to a curve out of view: bring it to the middle.
  const std::vector<CurvePath>& paths = Paths();
  // The point halfway through the list stands for the middle of the curve; a curve without points
  // leaves the view alone.
  if (curve_ < static_cast<int>(paths.size()) && !paths[curve_].Points.empty())
    View.Focus(paths[curve_].Points[paths[curve_].Points.size() / 2]);
}

LevelEditObject* EditorSession::SelectedObject() const {
  const std::vector<LevelEditObject*> objects = editor_->Objects();
  return object_ >= 0 && object_ < static_cast<int>(objects.size()) ? objects[object_] : nullptr;
}

void EditorSession::StepObject(int by) {
  const int count = static_cast<int>(editor_->Objects().size());
  if (count == 0) return;
  // With nothing selected, the start value is chosen so that the first step lands on an end of the
  // list. With 4 objects, +1 goes from -1 to 0, and -1 goes from 0 to -1, which wraps to 3.
  object_ = (((object_ < 0 ? (by > 0 ? -1 : 0) : object_) + by) % count + count) % count;
  ++revision_;
  if (LevelEditObject* o = SelectedObject()) status_ = "selected " + o->gameObject()->name;
}

const std::vector<CurvePath>& EditorSession::Paths() {
  // Selection bumps the revision too; the paths only change with the track, so they are
  // measured again when the track's path object is a new one.
  Racetrack* track = editor_->Track();
  // Comparing pointers is enough: pathOf_ keeps the measured path alive, so a new path can't reuse
  // its address. A returned list is refilled by a later call once the path changed, so callers
  // should not hold on to it.
  std::shared_ptr<const RacetrackPath> now = track ? track->Path() : nullptr;
  if (now != pathOf_ || !now) {
    pathOf_ = now;
    paths_ = track ? CurvePaths(*track) : std::vector<CurvePath>{};
  }
  return paths_;
}

bool EditorSession::ClickAt(eng::Vector2 screen) {
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return false;
  const eng::Vector2 size = eng::Screen::size();
  eng::Vector3 origin, direction;
  // The click counts y from the bottom, the ray call from the top. On a screen 720 high, y 100
  // becomes 620.
  camera->ScreenPointToRay({screen.x, size.y - screen.y}, size, origin, direction);
  const int hit = PickCurve(Paths(), origin, direction);
  // A click that hits no curve keeps the current selection.
  if (hit < 0) return false;
  SelectCurve(hit);
  return true;
}

// [SECTION] edits

float EditorSession::Value(const RacetrackCurve& c, CurveField field) {
  switch (field) {
    case CurveField::Length: return c.Length;
    case CurveField::AngleX: return c.Angles.x;
    case CurveField::AngleY: return c.Angles.y;
    case CurveField::AngleZ: return c.Angles.z;
    case CurveField::WidenLeft: return c.Widening.Left;
    case CurveField::WidenRight: return c.Widening.Right;
  }
  return 0;
}

// Callers pass the editor's result as an argument, so the edit has already run and Message()
// belongs to it. Failed edits are traced and numbered too, and ok is handed back so that callers
// can chain on it.
bool EditorSession::Edited(const std::string& what, bool ok) {
  status_ = editor_->Message();
  TraceEdit(*editor_, edits_++, what, ok, status_);
  ++revision_;
  Clamp();
  return ok;
}

// Reads the current value, adds the step and sends the result as a JSON member to SetCurve(),
// which decides whether it is accepted; no limits are applied here.
bool EditorSession::Nudge(CurveField field, float by) {
  RacetrackCurve* c = SelectedCurve();
  if (!c) return false;
  Json members;
  const float v = Value(*c, field) + by;
  switch (field) {
    case CurveField::Length: members["Length"] = v; break;
    case CurveField::AngleX:
    case CurveField::AngleY:
    case CurveField::AngleZ: {
      // The member holds all three angles, so the other two go along unchanged: angles 0, 30, 0
      // with AngleY raised by 5 are sent as 0, 35, 0. Widening does the same with its two sides.
      eng::Vector3 a = c->Angles;
      (field == CurveField::AngleX ? a.x : field == CurveField::AngleY ? a.y : a.z) = v;
      members["Angles"] = Json::array({a.x, a.y, a.z});
      break;
    }
    case CurveField::WidenLeft:
    case CurveField::WidenRight: {
      RacetrackWidening w = c->Widening;
      (field == CurveField::WidenLeft ? w.Left : w.Right) = v;
      members["Widening"] = {{"Left", w.Left}, {"Right", w.Right}};
      break;
    }
  }
  return Edited("set_curve", editor_->SetCurve(*c, members));
}

bool EditorSession::NextTemplate(int by) {
  RacetrackCurve* c = SelectedCurve();
  const std::vector<std::string> names = RoadTemplates();
  if (!c || names.empty()) return false;
  auto it = std::find(names.begin(), names.end(), c->Template);
  const int n = static_cast<int>(names.size());
  // A template that is not in the list counts as just outside it: stepping forward gives the first
  // name, stepping back wraps to the last.
  const int at = it == names.end() ? (by > 0 ? -1 : 0) : static_cast<int>(it - names.begin());
  return Edited("set_curve", editor_->SetCurve(*c, {{"Template", names[((at + by) % n + n) % n]}}));
}

bool EditorSession::ToggleJump() {
  RacetrackCurve* c = SelectedCurve();
  return c && Edited("set_curve", editor_->SetCurve(*c, {{"IsJump", !c->IsJump}}));
}

bool EditorSession::ToggleAlign() {
  RacetrackCurve* c = SelectedCurve();
  return c &&
         Edited("set_curve", editor_->SetCurve(*c, {{"AlignMeshesToEnd", !c->AlignMeshesToEnd}}));
}

bool EditorSession::AddCurve() {
  if (!Edited("add_curve", editor_->AddCurve())) return false;
  SelectCurve(static_cast<int>(editor_->Curves().size()) - 1);
  // SelectCurve() has just put its own "selected" line in the status; this restores the editor's
  // message about the edit.
  status_ = editor_->Message();
  return true;
}

bool EditorSession::InsertCurve() {
  RacetrackCurve* c = SelectedCurve();
  if (!c || !Edited("insert_curve", editor_->InsertCurve(*c))) return false;
  // Moves the selection on to the curve after the one the insertion was asked for.
  SelectCurve(curve_ + 1);
  status_ = editor_->Message();
  return true;
}

bool EditorSession::DeleteCurve() {
  RacetrackCurve* c = SelectedCurve();
  // The index stays, so the curve that followed becomes the selected one; after deleting the last
  // curve, Clamp() steps back to the new last.
  return c && Edited("delete_curve", editor_->DeleteCurve(*c));
}

bool EditorSession::CreateCircuit() { return Edited("create_circuit", editor_->CreateCircuit()); }

bool EditorSession::AddObject() {
  // A little past the start of the curve, then rounded to a whole distance: a start of 42.3 gives
  // 47.3 and the coins go to 47. Without a curve the start counts as 0, so they go to 5.
  const float at = CurveStart(curve_) + 5;
  if (!Edited("add_object",
              editor_->AddObject({{"Type", "Coins"}, {"Distance", std::round(at)}, {"Offset", 0}})))
    return false;
  object_ = static_cast<int>(editor_->Objects().size()) - 1;
  return true;
}

bool EditorSession::NudgeObject(ObjectField field, float by) {
  LevelEditObject* o = SelectedObject();
  if (!o) return false;
  const bool distance = field == ObjectField::Distance;
  const float v = (distance ? o->Desc.Distance : o->Desc.Offset) + by;
  // Only the changed member is sent, so the other coordinate is not part of the edit.
  return Edited("set_object", editor_->SetObject(*o, {{distance ? "Distance" : "Offset", v}}));
}

bool EditorSession::DeleteObject() {
  LevelEditObject* o = SelectedObject();
  return o && Edited("delete_object", editor_->DeleteObject(*o));
}

bool EditorSession::Undo() { return Edited("undo", editor_->Undo()); }
bool EditorSession::Redo() { return Edited("redo", editor_->Redo()); }
bool EditorSession::Save() { return Edited("save", editor_->Save()); }

// [SECTION] play from here

float EditorSession::CurveStart(int index) {
  const std::vector<CurvePath>& paths = Paths();
  if (index < 0 || index >= static_cast<int>(paths.size())) return 0;
  return paths[index].StartDistance;
}

// Reads the file name only, not its folders. "level_07.json" gives 7; "level_123.json",
// "level_x.json" and numbers outside 1 to MaxLevel give 1.
int EditorSession::LevelNumberOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  constexpr std::string_view kPrefix = "level_", kSuffix = ".json";
  // The length test also turns down "level_.json", so at least one character is left between
  // prefix and suffix, and stoi below never gets an empty string.
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return 1;
  const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 1;
  const int n = std::stoi(digits);
  return n >= 1 && n <= Constants::MaxLevel ? n : 1;
}

// Everything the drive needs is set before LoadScene(): the level resource, the current level
// number and the playing flag that the loaded-scene listener reads.
bool EditorSession::PlayFromHere() {
  if (playing_) return false;
  const std::vector<RacetrackCurve*> curves = editor_->Curves();
  int from = curve_;
  // A jump is a gap in the road: start on the road before it.
  while (from > 0 && from < static_cast<int>(curves.size()) && curves[from]->IsJump) --from;
  // A copy of the description: the car's start is written into it for this drive and does not
  // become an edit of the level.
  LevelDesc desc = editor_->Describe();
  const float total = editor_->Track() ? editor_->Track()->Path()->TotalLength() : 0;
  // Keeps the car on the track, at least 1 before its end. With a total of 300, a start of 302
  // becomes 299. The inner max keeps the upper bound from falling below 0 on a very short track,
  // as clamp requires.
  desc.CarDistance = std::clamp(CurveStart(from) + editor_->Track()->RespawnZOffset, 0.0f,
                                std::max(total - 1, 0.0f));
  desc.CarOffset = 0;
  const int number = LevelNumberOf(editor_->FilePath());
  // The builder runs later, when this function has returned, so it captures the description and
  // number by value.
  eng::Resources::Register("Level_" + std::to_string(number), [desc, number](eng::GameObject& root) {
    std::string error;
    if (!LevelBuilder::Build(desc, number, root, error))
      eng::Log::Error("EditorSession: the edited level cannot be played: " + error);
  });
  GameModels::CurrentLevel = number;
  playing_ = true;
  // The level object survives the load, so it would otherwise stand in the main scene together
  // with the level built for the drive.
  if (eng::GameObject* level = level_.Get()) level->SetActive(false);
  RacetrackHostServices::SetEditing(false);
  const std::string curve = from < static_cast<int>(curves.size()) ? editor_->CurveName(*curves[from]) : "";
  status_ = "playing from " + curve;
  eng::Trace::Emit("edit_play", {{"curve", curve}, {"distance", desc.CarDistance}, {"level", number}});
  eng::SceneManager::LoadScene(MainSceneName);
  return true;
}

// Only asks for the scene; playing_ stays set until Resume() runs while the editor scene is built.
void EditorSession::BackToEditor() {
  if (!playing_) return;
  eng::SceneManager::LoadScene(EditorSceneName);
}

// Also runs when the level is first opened; playing_ is false then, so the opening message stays
// in the status and no return is traced.
void EditorSession::Resume() {
  RacetrackHostServices::SetEditing(true);
  if (eng::GameObject* level = level_.Get()) level->SetActive(true);
  if (playing_) {
    playing_ = false;
    status_ = "back from the drive";
    eng::Trace::Emit("edit_back", {{"undo", editor_->CanUndo()}});
  }
  ++revision_;
}

void EditorSession::ShowBackHint() {
  // The hint hangs on the loaded scene's own canvas, so it is made anew for each scene entered
  // during a drive.
  eng::GameObject* canvas = eng::GameObject::Find("Canvas");
  if (!canvas) return;
  eng::ui::Text* hint = ui_builder::Label(canvas, "TxtEditorBack", "ESC: BACK TO THE EDITOR",
                                          {700, 60}, 36);
  hint->color = eng::Vector4(1, 1, 1, 0.8f);
  ui_builder::Anchor(ui_builder::Rect(hint->gameObject()), {0.5f, 0}, {0.5f, 0}, {0, 16});
}

void EditorSession::OnDestroy() {
  // The listener is registered with the scene manager, not owned by this object, so it has to be
  // removed by hand; 0 means none is registered.
  if (sceneToken_) eng::SceneManager::RemoveLoadedListener(sceneToken_);
  sceneToken_ = 0;
}

// [SECTION] keys

void EditorSession::Update() {
  using eng::Input::GetKey;
  using eng::Input::GetKeyDown;
  using eng::KeyCode;
  // During a drive only Escape is handled, so the editing keys can't change the hidden level.
  if (playing_) {
    if (GetKeyDown(KeyCode::Escape)) BackToEditor();
    return;
  }
  const bool ctrl = GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl);
  const bool shift = GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
  if (ctrl) {
    if (GetKeyDown(KeyCode::Z)) shift ? Redo() : Undo();
    if (GetKeyDown(KeyCode::Y)) Redo();
    if (GetKeyDown(KeyCode::S)) Save();
    // Leaves while Ctrl is held, so Ctrl+Tab or Ctrl+P does not also step the selection or start a
    // drive.
    return;
  }
  if (GetKeyDown(KeyCode::Tab)) StepCurve(shift ? -1 : 1);
  if (GetKeyDown(KeyCode::P)) PlayFromHere();
}

}  // namespace game
