// The window's size in pixels. The display sets it (on creation and on every resize);
// headless runs keep the default 1920x1080.
#pragma once

#include "engine/math/math.h"

namespace eng::Screen {

int width();
int height();
Vector2 size();
/// Values below 1 are raised to 1.
void SetSize(int width, int height);
void Reset();  // back to 1920x1080

}  // namespace eng::Screen
