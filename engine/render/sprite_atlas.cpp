/*
 * Reads sprite atlases from JSON and keeps them in one process-wide registry searched by sprite
 * name. Load checks each pixel rectangle, turns it into texture coordinates and hands the sprite
 * to Add, which keeps the name index in step with the vector. LoadDefault fills the registry from
 * the asset folder through Load and Register, and Clear empties it.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace eng {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& jsonPath, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<SpriteAtlas> {
    if (error) *error = "sprite atlas '" + jsonPath + "': " + why;
    return nullptr;
  };
  std::ifstream f(jsonPath);
  if (!f) return fail("cannot open the file");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(f);
  } catch (const std::exception& e) {
    return fail(std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string())
    return fail("member \"texture\" (the PNG file name) is missing");
  if (!j.contains("sprites") || !j["sprites"].is_array())
    return fail("member \"sprites\" (an array) is missing");
  // The texture path is relative to the JSON file's folder, not to the working directory.
  std::filesystem::path dir = std::filesystem::path(jsonPath).parent_path();
  std::string texErr;
  auto tex = Texture2D::Load((dir / j["texture"].get<std::string>()).string(), &texErr);
  if (!tex) return fail(texErr);
  tex->wrapMode = WrapMode::Clamp;
  tex->filterMode = FilterMode::Bilinear;

  auto atlas = std::make_shared<SpriteAtlas>(
      j.value("name", std::filesystem::path(jsonPath).stem().string()));
  const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  for (size_t i = 0; i < j["sprites"].size(); ++i) {
    const auto& s = j["sprites"][i];
    std::string where = "sprites[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      return fail(where + ": member \"name\" is missing");
    int x = s.value("x", 0), y = s.value("y", 0), w = s.value("w", 0), h = s.value("h", 0);
    // A missing w or h reads as 0 and is refused here, while a missing x or y means 0. One bad
    // rectangle rejects the whole atlas.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > tex->width() || y + h > tex->height())
      return fail(where + " '" + s["name"].get<std::string>() + "': rectangle lies outside the " +
                  std::to_string(tex->width()) + "x" + std::to_string(tex->height()) + " texture");
    Sprite sp;
    sp.name = s["name"].get<std::string>();
    sp.texture = tex;
    // In a 256x128 texture, a 64x64 sprite at x 64, y 0 gets uv (0.25, 0, 0.5, 0.5).
    sp.uv = Vector4(x / tw, y / th, (x + w) / tw, (y + h) / th);
    sp.size = Vector2(w, h);
    if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4)
      for (int k = 0; k < 4; ++k) sp.border[k] = s["border"][k].get<float>();
    atlas->Add(std::move(sp));
  }
  return atlas;
}

// The pointer leads into the atlas's own vector, so a later Add that grows it can invalidate it.
const Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = _index.find(std::string(spriteName));
  return it == _index.end() ? nullptr : &_sprites[it->second];
}

void SpriteAtlas::Add(Sprite sprite) {
  auto it = _index.find(sprite.name);
  if (it != _index.end()) {
    _sprites[it->second] = std::move(sprite);
    return;
  }
  // Taken before push_back, the size is the new sprite's slot, and the name is read before the
  // move empties it.
  _index[sprite.name] = _sprites.size();
  _sprites.push_back(std::move(sprite));
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> out;
  for (auto& s : _sprites) out.push_back(s.name);
  return out;
}

namespace render::Sprites {
namespace {
struct Registry {
  std::vector<std::shared_ptr<SpriteAtlas>> atlases;
  bool defaultLoaded = false;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

void Register(std::shared_ptr<SpriteAtlas> atlas) {
  if (atlas) R().atlases.push_back(std::move(atlas));
}

void LoadDefault() {
  if (R().defaultLoaded) return;
  // Set before the work, so a failed folder read is not tried again until Clear.
  R().defaultLoaded = true;
  std::error_code ec;
  std::filesystem::path dir = AssetPath("sprites");
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  if (ec) {
    Log::Warning("sprites: cannot read '" + dir.string() + "' (" + ec.message() +
                 "); build the assets target or set STUNTWAY_ASSET_DIR");
    return;
  }
  // Directory order is unspecified; sorting fixes which atlas wins a name clash, since Find
  // searches from the last registered back.
  std::sort(files.begin(), files.end());
  for (auto& p : files) {
    std::string err;
    if (auto a = SpriteAtlas::Load(p.string(), &err))
      Register(a);
    else
      Log::Warning(err);
  }
}

const Sprite* Find(std::string_view name) {
  auto& list = R().atlases;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (const Sprite* s = (*it)->GetSprite(name)) return s;
  return nullptr;
}

std::shared_ptr<SpriteAtlas> Atlas(std::string_view name) {
  // Searches from the front, so of two atlases with the same name the first registered is
  // returned.
  for (auto& a : R().atlases)
    if (a->name == name) return a;
  return nullptr;
}

void Clear() {
  R().atlases.clear();
  R().defaultLoaded = false;
}
}  // namespace render::Sprites

}  // namespace eng
