#include "game/framework/constants.h"

#include "game/framework/game_settings.h"

namespace game::Constants {
std::string StoreUrl() { return game::GameSettings::GetString("store_url"); }
}  // namespace game::Constants
