// Shared between the input module's files; not for game code.
#pragma once

#include "engine/math/math.h"

namespace eng::input::detail {

void OpenSensor();
void PollSensor();
Vector3 SensorAcceleration();
/// Pure: device-frame acceleration (SDL, m/s^2) to screen-frame g for a display orientation
/// (0 portrait, 1 landscape, 2 landscape flipped, 3 portrait flipped).
Vector3 DeviceToScreen(Vector3 deviceMs2, int orientation);

/// Starts SDL's game controllers; pads arrive as added events through HandleSdlEvent.
void OpenGamepads();
/// Closes every pad opened from an added event (tests that plug virtual pads in and out).
void CloseGamepads();

void RunScript();
void ResetScript();

}  // namespace eng::input::detail
