// Puts back in range the values of a loaded save record that would break every later start.
#pragma once

#include <string>

#include "game/save/vell_config.h"

namespace game {

/// For a seeded record (IsFirst) with its nested records present: MaxLevel outside 1..60 is
/// clamped; an equipped car, decoration or steering wheel that is not in its catalogue, or is
/// neither owned nor the default item 0, goes back to 0. A CurrentLevel set outside 1..60 is
/// clamped too. Returns what was changed ("MaxLevel 999 -> 60, ..."), empty when nothing was.
std::string RepairVellConfig(VellConfig& config);

}  // namespace game
