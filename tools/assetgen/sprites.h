// Sprite atlases for the interface: drawn shapes (buttons, panels, marks) and icons photographed
// from the 3D models.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Picture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row 0 at the top
  float border[4] = {0, 0, 0, 0};  // 9-slice: left, top, right, bottom
};

/// Buttons, panels, slots, lock and equip marks, lives, coin, star, arrows, bars.
std::vector<Picture> DrawUiSprites();
/// Packs pictures into one PNG and writes `<dir>/<atlas>.png` and `<dir>/<atlas>.json`.
bool WriteAtlas(const std::string& dir, const std::string& atlas,
                const std::vector<Picture>& pictures, std::string& error);

}  // namespace assetgen
