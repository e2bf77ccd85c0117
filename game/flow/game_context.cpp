/*
 * Stores one level number in the main key-value store and reads it back.
 */
#include "game/flow/game_context.h"

#include "engine/store/key_value_store.h"

namespace game {

void GameContext::SetCurrentLevel(int level) { eng::KeyValueStore::Main().SetInt(CurrentLevelKey, level); }
int GameContext::GetCurrentLevel() { return eng::KeyValueStore::Main().GetInt(CurrentLevelKey, 0); }

}  // namespace game
