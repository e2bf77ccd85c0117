// Starts the game: opens the store, reads settings, registers scenes and templates,
// and loads the first scene.
#pragma once

#include <string>

namespace game {

struct BootOptions {
  std::string dataDir;
  int level = 0;  // 0: normal start through the splash; 1..60: MainScene at that level
  bool autopilot = false;
  bool autopilotPad = false;  // the autopilot drives with a simulated gamepad
  std::string inputFile;
  std::string settingsFile;
  bool headless = false;
  std::string startScene;  // a registered scene to open after the record is loaded (the editor)
};

/// False, with one line in `error`, when the game cannot start.
bool Boot(const BootOptions& options, std::string& error);
void Shutdown();
/// True when the run stopped because not one level can be played.
bool NothingToPlay();

}  // namespace game
