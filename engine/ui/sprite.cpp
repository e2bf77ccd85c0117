/*
 * Builds numbered atlases and finds sprites by a linear scan, in which the first of several equal
 * names wins.
 */
#include "engine/ui/sprite.h"

namespace eng::ui {

SpriteAtlas SpriteAtlas::Numbered(std::string name, const std::string& prefix, int count,
                                  Vector2 size) {
  std::vector<Sprite> s;
  // A count of zero or less gives an empty atlas.
  for (int i = 0; i < count; ++i) s.push_back(Sprite{prefix + std::to_string(i), size, {}});
  return SpriteAtlas(std::move(name), std::move(s));
}

std::optional<Sprite> SpriteAtlas::GetSprite(std::string_view n) const {
  for (const Sprite& s : _sprites)
    if (s.name == n) return s;
  return std::nullopt;
}

}  // namespace eng::ui
