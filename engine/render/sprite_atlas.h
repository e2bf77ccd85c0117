// Sprites and sprite atlases: named rectangles of one texture, read from a JSON file
// beside its PNG, e.g. {"texture": "ui.png", "sprites": [{"name": "coin", "x": 0, "y": 0,
// "w": 64, "h": 64, "border": [0, 0, 0, 0]}]} (pixels, origin top-left).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Vector4 uv{0, 0, 1, 1};      // u0, v0 (top-left), u1, v1 (bottom-right) in 0..1, v down
  Vector2 size{0, 0};          // pixels
  Vector4 border{0, 0, 0, 0};  // 9-slice borders in pixels: left, top, right, bottom
};

class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string atlasName = "") : name(std::move(atlasName)) {}
  std::string name;

  /// Reads an atlas JSON and its texture; null with one line in `error` naming the file.
  static std::shared_ptr<SpriteAtlas> Load(const std::string& jsonPath,
                                           std::string* error = nullptr);
  /// The sprite called `spriteName`, or null (quietly).
  const Sprite* GetSprite(std::string_view spriteName) const;
  void Add(Sprite sprite);
  int spriteCount() const { return static_cast<int>(_sprites.size()); }
  std::vector<std::string> SpriteNames() const;

 private:
  std::vector<Sprite> _sprites;
  std::unordered_map<std::string, size_t> _index;
};

namespace render::Sprites {
/// Makes an atlas's sprites findable by name (the interface draw list names sprites).
/// Later atlases win on a clash.
void Register(std::shared_ptr<SpriteAtlas> atlas);
/// Loads every atlas in AssetDir()/sprites once; logs a warning for one that fails.
void LoadDefault();
/// A sprite of any registered atlas, or null.
const Sprite* Find(std::string_view name);
/// A registered atlas by name ("ui", "cars", "decor", "steering"), or null.
std::shared_ptr<SpriteAtlas> Atlas(std::string_view name);
void Clear();
}  // namespace render::Sprites

}  // namespace eng
