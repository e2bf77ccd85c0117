// What the interface asks the renderer to draw this frame: plain data, no GL.
// Coordinates are canvas pixels of the window (origin top-left, y down), already scaled
// from the 1920x1080 reference resolution. Commands are in paint order (back to front).
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace eng::ui {

struct UiDrawCommand {
  enum class Kind { Sprite, Text };
  Kind kind = Kind::Sprite;
  Vector2 position{0, 0};  // top-left corner, pixels
  Vector2 size{0, 0};      // pixels
  float rotation = 0;      // degrees, clockwise on screen, about `pivot`
  Vector2 pivot{0.5f, 0.5f};  // 0..1 inside the rect
  Vector4 color{1, 1, 1, 1};  // tint (sprites) or text colour, straight alpha
  // Sprite: name in the sprite atlases ("" = plain rectangle of `color`).
  std::string sprite;
  Vector4 slice{0, 0, 0, 0};  // 9-slice borders in sprite pixels (left, top, right, bottom); 0 = stretch
  float fill = 1;             // horizontal fill amount 0..1 (progress bars)
  // Text.
  std::string text;           // UTF-8
  float fontSize = 32;        // pixels
  int align = 0;              // 0 left, 1 centre, 2 right (vertically centred in the rect)
  // Clipping rect (scroll views): x, y, w, h in pixels; w < 0 = none.
  Vector4 clip{0, 0, -1, -1};
};

struct UiDrawList {
  Vector2 screenSize{1920, 1080};
  std::vector<UiDrawCommand> commands;
};

/// Filled by the ui module every frame (before rendering); read by the renderer's 2D pass.
inline UiDrawList& CurrentDrawList() {
  static UiDrawList list;
  return list;
}

}  // namespace eng::ui
