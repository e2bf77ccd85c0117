// The editor scene: the edited level seen through an orbiting camera, its curves drawn along
// their path, and the side panel. The session (editor_session.h) outlives it.
#pragma once

#include <string>

namespace game {

/// Registers the editor scene for the level file at `path`; the first load opens the file.
void RegisterEditorScene(const std::string& path);
/// Why the level could not be opened when the editor scene was first loaded; empty if it was.
const std::string& EditorOpenError();
/// At the end of a run: edits that were not saved are written beside the level file
/// (FILE.unsaved), so closing the window loses nothing. Returns the line to tell the user,
/// empty when everything was saved.
std::string KeepUnsavedEdits();

}  // namespace game
