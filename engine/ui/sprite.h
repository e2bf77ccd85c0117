// Sprites by name and the atlases that group them. Pixels live with the renderer, which
// finds a sprite's picture by its name; the interface only needs names and sizes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace eng::ui {

struct Sprite {
  std::string name;            // "" = no sprite (a plain rectangle)
  Vector2 size{0, 0};          // natural size in pixels (0 when unknown)
  Vector4 border{0, 0, 0, 0};  // 9-slice borders: left, top, right, bottom
  bool empty() const { return name.empty(); }
  bool operator==(const Sprite& o) const { return name == o.name; }
};

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  SpriteAtlas(std::string name, std::vector<Sprite> sprites)
      : _name(std::move(name)), _sprites(std::move(sprites)) {}
  /// An atlas of `count` sprites named prefix + 0 .. prefix + (count - 1).
  static SpriteAtlas Numbered(std::string name, const std::string& prefix, int count,
                              Vector2 size = {0, 0});

  const std::string& name() const { return _name; }
  int spriteCount() const { return static_cast<int>(_sprites.size()); }
  void Add(Sprite sprite) { _sprites.push_back(std::move(sprite)); }
  /// The sprite of that exact name; nothing when the atlas has none.
  std::optional<Sprite> GetSprite(std::string_view name) const;

 private:
  std::string _name;
  std::vector<Sprite> _sprites;
};

}  // namespace eng::ui
