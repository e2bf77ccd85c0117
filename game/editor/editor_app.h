// stuntway --edit FILE: the level editor as a run of the app. Headless, it opens the level,
// applies the edit script given with --input (edit_script.h) and stops; each step prints one
// line and writes an "edit" event to the trace.
#pragma once

#include <string>

namespace game {

struct EditorOptions {
  std::string levelFile;
  std::string scriptFile;  // an edit script; empty: open, check and stop
  bool headless = true;
};

class LevelEditor;

/// Writes the "edit" trace event of one edit (index, what was done, its outcome and the
/// builder's counts), the same from a script and from the window.
void TraceEdit(const LevelEditor& editor, int index, const std::string& what, bool ok,
               const std::string& message);

/// True when `path` holds an edit script ({"edits": [...]}) rather than timed input.
bool IsEditScriptFile(const std::string& path);

/// Exit code of the run: 0 when every step was applied, 1 when one was refused, 2 when the
/// level or the script cannot be read (with one line in `error`).
int RunEditor(const EditorOptions& options, std::string& error);

}  // namespace game
