/*
 * Changes gold and level progress in the shared save record, creating the record's part on first
 * access and saving after each change.
 */
#include "game/save/game_models.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/save/vell_save.h"

namespace game {

game::GameData& GameModels::GetGameData() {
  if (!VellSave::VellConfig.GameData) VellSave::InitData();
  return *VellSave::VellConfig.GameData;
}

void GameModels::SetGold(int gold) {
  game::GameData& data = GetGameData();
  // Widened so a huge reward cannot overflow the balance.
  std::int64_t sum = std::int64_t{data.Gold} + gold;
  // The clamp comes before the narrowing, so the cast always fits: 100 gold and -150 gives 0.
  data.Gold = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
  VellSave::SaveVellConfig();
}

void GameModels::SetMaxLevel() {
  game::GameData& data = GetGameData();
  if (CurrentLevel != data.MaxLevel) return;
  // On the last level the value stays at LevelCount, and the record is still saved.
  data.MaxLevel = data.MaxLevel >= LevelCount ? LevelCount : data.MaxLevel + 1;
  VellSave::SaveVellConfig();
}

}  // namespace game
