// The level last started, kept under "current_level" of the key-value store.
#pragma once

namespace game {

class GameContext {
 public:
  static constexpr const char* CurrentLevelKey = "current_level";
  static void SetCurrentLevel(int level);
  /// 0 when absent. Nothing in the game reads it.
  static int GetCurrentLevel();
};

}  // namespace game
