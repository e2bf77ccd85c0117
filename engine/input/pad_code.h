// Gamepad buttons and axes by name, independent of SDL (the standard game-controller layout:
// A at the bottom of the four face buttons, B on the right).
#pragma once

#include <string_view>

namespace eng {

enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

/// Sticks run -1..1 with x to the right and y up; the triggers run 0 (released) .. 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// "A", "DPadUp"...; "None" for values out of range.
const char* PadButtonName(PadButton button);
const char* PadAxisName(PadAxis axis);
/// The button or axis of a name as the functions above write it; false when there is none.
bool PadButtonFromName(std::string_view name, PadButton& out);
bool PadAxisFromName(std::string_view name, PadAxis& out);

}  // namespace eng
