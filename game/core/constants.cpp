/*
 * Looks up the store link in the game settings on each call.
 */
#include "game/core/constants.h"

#include "game/core/game_settings.h"

namespace game::Constants {
std::string StoreUrl() { return game::GameSettings::GetString("store_url"); }
}  // namespace game::Constants
