// The game's fixed numbers.
#pragma once

#include <string>

namespace game::Constants {
inline constexpr int MaxLife = 5;    // lives at the start of each level
inline constexpr int MaxLevel = 60;  // number of levels; every level number is capped here
inline constexpr int RateLevel = 7;  // the first win of this level asks for a rating
/// The store page of the game, from the settings ("store_url"); empty, logged once, when the
/// setting is not an https address.
std::string StoreUrl();
}  // namespace game::Constants
