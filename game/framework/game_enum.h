// Small enumerations shared by the game.
#pragma once

#include <cstdint>

namespace game {
/// The gearbox: D drives forward, R reverses.
enum class GearBoxType : std::int32_t { R = 1, D = 0 };
enum class AxisJump : std::int32_t { X = 0, Y = 1, Z = 2, All = 3 };  // no game code uses it
}  // namespace game
