/*
 * Runs the level editor from the command line: reads and parses an optional edit script, opens the
 * level under a fresh root object, applies the steps in order and turns the outcome into an exit
 * code. The script is parsed before the level is opened, so a malformed script ends the run with
 * nothing edited. Each step's result goes both to the console and to the trace.
 */
#include "game/editor/editor_app.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/trace.h"
#include "game/editor/edit_script.h"
#include "game/editor/level_editor.h"
#include "game/level/level_object_types.h"
#include "game/track_mesh/racetrack_template_file.h"

namespace game {

void TraceEdit(const LevelEditor& editor, int index, const std::string& what, bool ok,
               const std::string& message) {
  const LevelEditor::UpdateCounts n = editor.Counts();
  eng::Trace::Emit("edit", {{"index", index},
                            {"do", what},
                            {"ok", ok},
                            {"msg", message},
                            {"created", n.Created},
                            {"kept", n.Kept},
                            {"spaced", n.SpacedOnly},
                            {"modified", editor.Modified()}});
}

// An unreadable file counts as no edit script: the read error is dropped and the answer is false.
bool IsEditScriptFile(const std::string& path) {
  std::string text;
  return eng::json::ReadFile(path, text, nullptr) && EditScript::LooksLikeEditScript(text);
}

int RunEditor(const EditorOptions& options, std::string& error) {
  EditScript script;
  if (!options.scriptFile.empty()) {
    std::string text;
    eng::json::Error e;
    if (!eng::json::ReadFile(options.scriptFile, text, &e)) {
      error = e.Message();
      return 2;
    }
    if (!EditScript::LooksLikeEditScript(text)) {
      error = options.scriptFile + ": not an edit script (expected {\"edits\": [...]}, see the README)";
      return 2;
    }
    if (!EditScript::Parse(text, options.scriptFile, script, error)) return 2;
  }
  // Registration comes first, so templates and object types are known by the time Open reads the
  // level.
  RacetrackTemplateFile::RegisterAll(eng::ContentPath("templates"));
  LevelObjectTypes::Register();
  LevelEditor editor;
  eng::GameObject* root = eng::GameObject::Create("EditedLevel");
  if (!editor.Open(options.levelFile, *root, error)) return 2;
  eng::Trace::Emit("edit_open", {{"file", options.levelFile}, {"curves", editor.Curves().size()},
                                 {"objects", editor.Objects().size()}});
  // Refused steps print to stderr, the others to stdout; a single refusal makes the exit code 1.
  const bool all = RunEditScript(script, editor, [&](int index, const EditScriptStep& step,
                                                     const EditStepResult& r) {
    std::fprintf(r.Ok ? stdout : stderr, "%s\n", r.Line.c_str());
    TraceEdit(editor, index, step.Do, r.Ok, r.Line);
  });
  std::fflush(stdout);
  return all ? 0 : 1;
}

}  // namespace game
