/*
 * Reads a JSON list of edits and plays it on the level editor. Parse checks the whole text against
 * the Kinds table and turns each entry into a step with a name and its arguments; Run then maps
 * the name to an editor call. Names of curves and objects are looked up only when their step runs,
 * so a step can refer to what earlier steps made. RunEditScript reports each step's outcome.
 */
#include "game/editor/edit_script.h"

#include <array>

#include "game/editor/level_editor.h"

namespace game {

using Json = eng::json::Json;

namespace {

struct Kind {
  const char* Do;
  std::vector<const char*> Needs;  // members that must name a curve or object
};

// The table behind both validation and the error texts. A new edit needs an entry here, the array
// size raised to match, and a branch in Run. A size larger than the list would leave entries with
// a null Do, which KindNamed would compare with a string.
const std::array<Kind, 11>& Kinds() {
  static const std::array<Kind, 11> kinds = {{
      {"set_curve", {"curve"}},
      {"add_curve", {}},
      {"insert_curve", {"after"}},
      {"delete_curve", {"curve"}},
      {"create_circuit", {}},
      {"add_object", {"Type"}},
      {"set_object", {"object"}},
      {"delete_object", {"object"}},
      {"undo", {}},
      {"redo", {}},
      {"save", {}},
  }};
  return kinds;
}

const Kind* KindNamed(const std::string& name) {
  for (const Kind& k : Kinds())
    if (name == k.Do) return &k;
  return nullptr;
}

std::string KindList() {
  std::string out;
  for (const Kind& k : Kinds()) out += (out.empty() ? "" : ", ") + std::string(k.Do);
  return out;
}

Json Without(const Json& args, std::initializer_list<const char*> names) {
  Json out = args;
  for (const char* n : names) out.erase(n);
  return out;
}

}  // namespace

bool EditScript::LooksLikeEditScript(std::string_view text) {
  Json j;
  if (!eng::json::Parse(text, j)) return false;
  // An object needs only an "edits" member, whatever its value. A bare array is judged by its
  // first element, which must carry a known "do", so an empty array is not recognised here
  // although Parse accepts it.
  if (j.is_object()) return j.contains("edits");
  return j.is_array() && !j.empty() && j[0].is_object() && j[0].contains("do") &&
         j[0]["do"].is_string() && KindNamed(j[0]["do"].get<std::string>());
}

bool EditScript::Parse(std::string_view text, const std::string& file, EditScript& out,
                       std::string& error) {
  Json j;
  eng::json::Error e;
  e.File = file;
  if (!eng::json::Parse(text, j, &e)) {
    error = e.Message();
    return false;
  }
  const std::string where = file.empty() ? "" : file + ": ";
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "edits" && it.key() != "comment") {
        error = where + it.key() + ": unknown member (expected \"edits\")";
        return false;
      }
    // A missing "edits" becomes null and is refused by the array check below.
    j = j.value("edits", Json());
  }
  if (!j.is_array()) {
    error = where + "edits: expected an array of edits";
    return false;
  }
  EditScript s;
  s.File = file;
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = where + "edits[" + std::to_string(i) + "]";
    const Json& step = j[i];
    if (!step.is_object() || !step.contains("do") || !step["do"].is_string()) {
      error = at + ": expected an object with \"do\": one of " + KindList();
      return false;
    }
    const std::string name = step["do"].get<std::string>();
    const Kind* kind = KindNamed(name);
    if (!kind) {
      error = at + ".do: unknown edit \"" + name + "\" (expected one of " + KindList() + ")";
      return false;
    }
    // Run reads these members without checking them again, so each name it looks up must be listed
    // in Needs.
    for (const char* need : kind->Needs)
      if (!step.contains(need) || !step[need].is_string()) {
        error = at + "." + need + ": " + name + " needs \"" + need + "\" (a name)";
        return false;
      }
    // Args keep only the edit's own members: "do" is already in the step's name and "comment" is
    // for readers.
    s.Steps.push_back({name, Without(step, {"do", "comment"})});
  }
  // Assigned only after every step has passed, so a failed parse leaves out untouched.
  out = std::move(s);
  return true;
}

namespace {

bool Run(const EditScriptStep& step, LevelEditor& editor, std::string& refusal) {
  const Json& a = step.Args;
  auto curve = [&](const char* member) {
    return editor.FindCurve(a[member].get<std::string>(), refusal);
  };
  auto object = [&]() { return editor.FindObject(a["object"].get<std::string>(), refusal); };
  const std::string& d = step.Do;
  if (d == "set_curve") {
    RacetrackCurve* c = curve("curve");
    // A failed lookup yields null and skips the edit. The "curve" member only chose the target, so
    // it is removed before the rest goes to SetCurve.
    return c && editor.SetCurve(*c, Without(a, {"curve"}));
  }
  if (d == "add_curve") return editor.AddCurve();
  if (d == "insert_curve") {
    RacetrackCurve* c = curve("after");
    return c && editor.InsertCurve(*c);
  }
  if (d == "delete_curve") {
    RacetrackCurve* c = curve("curve");
    return c && editor.DeleteCurve(*c);
  }
  if (d == "create_circuit") return editor.CreateCircuit();
  if (d == "add_object") return editor.AddObject(a);
  if (d == "set_object") {
    LevelEditObject* o = object();
    return o && editor.SetObject(*o, Without(a, {"object"}));
  }
  if (d == "delete_object") {
    LevelEditObject* o = object();
    return o && editor.DeleteObject(*o);
  }
  if (d == "undo") return editor.Undo();
  if (d == "redo") return editor.Redo();
  // Any name not matched above ends up here. After Parse that can only be "save", but an edit
  // added to Kinds without its own branch would save the level.
  return editor.Save();
}

}  // namespace

bool RunEditScript(const EditScript& script, LevelEditor& editor,
                   const std::function<void(int, const EditScriptStep&, const EditStepResult&)>&
                       report) {
  bool all = true;
  for (size_t i = 0; i < script.Steps.size(); ++i) {
    const EditScriptStep& step = script.Steps[i];
    // Fresh for each step, so one step's refusal can't show up in the next step's line.
    std::string refusal;
    EditStepResult r;
    r.Ok = Run(step, editor, refusal);
    const std::string msg = refusal.empty() ? editor.Message() : "refused: " + refusal;
    // The index counts from 0 like the "edits[i]" in Parse's errors: the third step, an undo,
    // reads "edit 2 undo: " and the message.
    r.Line = "edit " + std::to_string(i) + " " + step.Do + ": " + msg;
    // A failed step does not stop the script; the remaining steps still run, and the result is
    // true only if all succeeded.
    all = all && r.Ok;
    if (report) report(static_cast<int>(i), step, r);
  }
  return all;
}

}  // namespace game
