/*
 * Holds one JSON object for the whole process: Load fills it from files, and the getters look a
 * value up by dotted path, check its stored type and otherwise return the caller's default. Until
 * Load succeeds, or after Reset, the object is empty unless Set has added to it.
 */
#include "game/framework/game_settings.h"

#include "engine/core/paths.h"
#include "engine/json/json.h"

namespace game {

using Json = eng::json::Json;

namespace {
Json& Data() {
  static Json d = Json::object();
  return d;
}

// "a.b" names member b of a; a '~' or '/' inside a name is escaped, so any name is a member.
Json::json_pointer Pointer(std::string_view path) {
  // "ads.interstitial_unit" becomes "/ads/interstitial_unit", and "a/b" becomes "/a~1b", a single
  // member.
  std::string p = "/";
  for (char c : path) {
    if (c == '.') p += '/';
    else if (c == '~') p += "~0";
    else if (c == '/') p += "~1";
    else p += c;
  }
  return Json::json_pointer(p);
}

const Json* Find(std::string_view path) {
  auto ptr = Pointer(path);
  // Indexing a mutable object inserts a missing member, so a plain read has to ask first.
  if (!Data().contains(ptr)) return nullptr;
  return &Data()[ptr];
}

bool ReadObject(const std::string& path, Json& out, std::string& error) {
  eng::json::Error e;
  if (!eng::json::ParseFile(path, out, &e)) {
    error = "settings file " + e.Message();
    return false;
  }
  if (!out.is_object()) {
    error = "settings file " + path + " must hold a JSON object";
    return false;
  }
  return true;
}
}  // namespace

bool GameSettings::Load(const std::string& overlayPath, std::string& error) {
  Json base;
  if (!ReadObject(eng::ContentPath("settings/default.json"), base, error)) return false;
  if (!overlayPath.empty()) {
    Json overlay;
    if (!ReadObject(overlayPath, overlay, error)) return false;
    // Nested objects merge member by member, arrays are replaced whole, and a null in the overlay
    // removes the default.
    base.merge_patch(overlay);
  }
  // Assigned only after every read has succeeded, so a failed Load keeps the previous settings.
  Data() = std::move(base);
  return true;
}

std::string GameSettings::GetString(std::string_view path, std::string_view def) {
  const auto* v = Find(path);
  return v && v->is_string() ? v->get<std::string>() : std::string(def);
}
int GameSettings::GetInt(std::string_view path, int def) {
  const auto* v = Find(path);
  // A value written 3.0 is not an integer and gives `def`; GetFloat takes both 3 and 3.0.
  return v && v->is_number_integer() ? v->get<int>() : def;
}
float GameSettings::GetFloat(std::string_view path, float def) {
  const auto* v = Find(path);
  return v && v->is_number() ? v->get<float>() : def;
}
bool GameSettings::GetBool(std::string_view path, bool def) {
  const auto* v = Find(path);
  return v && v->is_boolean() ? v->get<bool>() : def;
}
const Json& GameSettings::Raw() {
  return Data();
}
void GameSettings::Set(std::string_view path, Json value) {
  Data()[Pointer(path)] = std::move(value);
}
void GameSettings::Reset() {
  Data() = Json::object();
}

}  // namespace game
