// Gold and level progress of the save record, and the level being played.
#pragma once

#include "game/save/game_data.h"

namespace game {

class GameModels {
 public:
  /// The number of levels, 1..LevelCount.
  static constexpr int LevelCount = 60;
  /// The level being played or about to be played; not stored. 0 at process start.
  static inline int CurrentLevel = 0;

  /// The record's GameData (created by InitData if still absent).
  static game::GameData& GetGameData();
  /// Adds `gold` (negative to spend), clamps at 0, saves.
  static void SetGold(int gold);
  /// When CurrentLevel is MaxLevel, unlocks the next level (at most 60) and saves;
  /// otherwise changes and writes nothing.
  static void SetMaxLevel();
};

}  // namespace game
