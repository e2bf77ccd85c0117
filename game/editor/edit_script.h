// Edit scripts: a level edited without a window, step by step, so tests and batch jobs can
// drive the editor (stuntway --edit FILE --input SCRIPT).
//
//   { "edits": [
//       { "do": "set_curve", "curve": "Bend#2", "Angles": [0, 30, 0], "Length": 60 },
//       { "do": "add_curve" },
//       { "do": "insert_curve", "after": "Start" },
//       { "do": "delete_curve", "curve": "RunOff" },
//       { "do": "create_circuit" },
//       { "do": "add_object", "Type": "Coins", "Distance": 120, "Offset": 1.5, "Count": 5 },
//       { "do": "set_object", "object": "Coins3", "Distance": 130, "Offset": -1 },
//       { "do": "delete_object", "object": "RevivePoint2" },
//       { "do": "undo" }, { "do": "redo" },
//       { "do": "save" } ] }
// A bare array of edits is accepted too. set_curve takes the members of a curve as track files
// spell them (Length, Angles, Widening, Template, IsJump, AlignMeshesToEnd, Type, Name, ...),
// add_object and set_object those of a level object. Curves are named as the editor names them
// ("Start", "Bend#2": the second curve named Bend); objects by type and number ("Coins3").
// "comment" is ignored. save writes the file that was opened, nothing else.
// Each step reports one line: "edit 2 set_curve: 3 template copies created, 120 unmodified,
// 0 spaced items only"; a refused step says why and the script goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace game {

class LevelEditor;

struct EditScriptStep {
  std::string Do;
  eng::json::Json Args;  // the step's other members
};

struct EditScript {
  std::string File;
  std::vector<EditScriptStep> Steps;

  /// Parses a script; false with one line in `error` ("FILE: edits[2].do: unknown edit ...").
  static bool Parse(std::string_view text, const std::string& file, EditScript& out,
                    std::string& error);
  /// True when `text` is an edit script rather than a timed input script.
  static bool LooksLikeEditScript(std::string_view text);
};

struct EditStepResult {
  bool Ok = false;
  std::string Line;  // "edit 2 set_curve: ..." as reported
};

/// Runs every step on `editor`, calling `report` after each. False when any step was refused.
bool RunEditScript(const EditScript& script, LevelEditor& editor,
                   const std::function<void(int index, const EditScriptStep& step,
                                            const EditStepResult& result)>& report);

}  // namespace game
