// RotateAxis: the local axis a RotateItem turns about.
#pragma once

namespace game {

enum class RotateAxis { X = 0, Y = 1, Z = 2 };

}  // namespace game
