/*
 * Holds the screen size in file-level variables, 1920x1080 until SetSize changes it; Reset goes
 * through SetSize to restore that default.
 */
#include "engine/input/screen.h"

#include <algorithm>

namespace eng::Screen {

namespace {
int gWidth = 1920;
int gHeight = 1080;
}  // namespace

int width() {
  return gWidth;
}
int height() {
  return gHeight;
}
Vector2 size() {
  return Vector2(static_cast<float>(gWidth), static_cast<float>(gHeight));
}
void SetSize(int w, int h) {
  gWidth = std::max(1, w);
  gHeight = std::max(1, h);
}
void Reset() {
  SetSize(1920, 1080);
}

}  // namespace eng::Screen
