// Editing one level file: its track and objects stand in the scene, every edit goes through
// the track's host services (recorded by EditRecorder) and RacetrackBuilder::Update, so the road
// is rebuilt in place at once; every edit is one undo step back to the file as it was opened;
// saving writes the file in the layout it was read in.
//
// Curves are named by their object's name when it is unique ("Start"), else by name and
// occurrence counted from 1 ("Bend#2"). Level objects are named by type and a number counted
// per type from 1 in file order ("Coins3", "Finish1"); a new one takes the next free number.
//
// An edit that would make the level invalid (a curve of negative length, no Finish) is refused:
// nothing changes and Message() says why.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/json/json.h"
#include "engine/json/json_document.h"
#include "game/editor/edit_recorder.h"
#include "game/editor/edit_step.h"
#include "game/editor/level_edit_object.h"
#include "game/level/level_file.h"
#include "game/track/racetrack.h"

namespace eng {
class GameObject;
}

namespace game {

class LevelEditor {
 public:
  /// The counts of the builder's last update.
  struct UpdateCounts {
    int Created = 0, Kept = 0, SpacedOnly = 0;
  };

  LevelEditor();
  ~LevelEditor();
  LevelEditor(const LevelEditor&) = delete;
  LevelEditor& operator=(const LevelEditor&) = delete;

  /// Reads the level file at `path` and builds its track and object markers under `root`.
  /// False with one line in `error` (file, member, reason) when it cannot be read or built.
  bool Open(const std::string& path, eng::GameObject& root, std::string& error);

  const std::string& FilePath() const { return path_; }
  Racetrack* Track() const;
  std::vector<RacetrackCurve*> Curves() const;
  std::vector<LevelEditObject*> Objects() const;
  /// The curve or object a name refers to; null with the reason in `error`.
  RacetrackCurve* FindCurve(std::string_view name, std::string& error) const;
  LevelEditObject* FindObject(std::string_view name, std::string& error) const;
  /// The name FindCurve knows `curve` by.
  std::string CurveName(const RacetrackCurve& curve) const;
  /// The level as it stands, as the level builder reads it.
  LevelDesc Describe() const;

  /// The builder's update message after an edit, undo or redo; the reason after a refusal.
  const std::string& Message() const { return message_; }
  UpdateCounts Counts() const { return counts_; }
  /// The level file's text as it stands (what Save writes).
  std::string Text() const { return doc_.Text(); }
  /// True when the text differs from the file as last opened or saved.
  bool Modified() const { return Text() != savedText_; }

  // Edits: each is one undo step; false (nothing changed) with the reason in Message().

  /// Sets members of the curve as a track file spells them:
  /// {"Length": 60, "Angles": [0, 30, 0], "Widening": {"Left": 1, "Right": 0},
  ///  "Template": "road/railed", "IsJump": true, "AlignMeshesToEnd": true, "Name": "Hill"}.
  bool SetCurve(RacetrackCurve& curve, const eng::json::Json& members);
  bool AddCurve();
  /// Inserts a curve right after `after`.
  bool InsertCurve(RacetrackCurve& after);
  bool DeleteCurve(RacetrackCurve& curve);
  bool CreateCircuit();
  /// Adds an object as a level file spells it: {"Type": "Coins", "Distance": 120, "Offset": 1}.
  bool AddObject(const eng::json::Json& object);
  /// Sets members of an object: {"Distance": 130, "Offset": -1.5}.
  bool SetObject(LevelEditObject& object, const eng::json::Json& members);
  bool DeleteObject(LevelEditObject& object);

  bool CanUndo() const { return undone_ < steps_.size(); }
  bool CanRedo() const { return undone_ > 0; }
  /// Undoes the last edit (not undone yet): the objects and the file's text come back exactly.
  bool Undo();
  bool Redo();

  /// Writes the text to the file through a temporary file and a rename, so the file is never
  /// half written; a text that does not read back as a valid level is never written. False
  /// with the reason in Message().
  bool Save();

  /// Called after every edit, undo and redo, once the road is rebuilt.
  std::function<void()> OnChanged;

 private:
  int IdOf(eng::GameObject* go, bool created);
  eng::GameObject* ObjectOf(int id) const;
  int Register(eng::GameObject* go);
  /// Runs `change` as one recorded step; refuses it (and puts everything back) when it throws
  /// or leaves an invalid level.
  bool Edit(std::string what, const std::function<void()>& change);
  void ApplyStates(const std::vector<EditChange>& changes, bool forward);
  bool Rebuild();
  void PlaceObjects();
  eng::GameObject* MakeMarker(const std::string& name, const LevelObjectDesc& desc);
  void ShowMarker(eng::GameObject& marker);
  nlohmann::ordered_json ContentJson() const;
  bool Refuse(std::string reason);
  std::string NextObjectName(LevelObjectType type) const;

  std::string path_;
  LevelDesc desc_;  // name, gold, theme and car point; the track and objects live in the scene
  eng::json::Document doc_;
  nlohmann::ordered_json baseline_;  // ContentJson() of what doc_ holds
  std::string savedText_;
  eng::Handle<eng::GameObject> root_, trackObject_, objectsRoot_;
  std::unordered_map<int, eng::Handle<eng::GameObject>> objects_;
  std::unordered_map<eng::ObjectId, int> ids_;
  int nextId_ = 1;
  EditRecorder recorder_;
  std::vector<EditStep> steps_;
  std::size_t undone_ = 0;  // steps at the end of steps_ that are undone
  std::string message_;
  UpdateCounts counts_;
};

}  // namespace game
