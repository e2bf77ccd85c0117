#include "game/framework/game_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {

namespace {
nlohmann::json& Data() {
  static nlohmann::json d = nlohmann::json::object();
  return d;
}

nlohmann::json::json_pointer Pointer(std::string_view path) {
  std::string p = "/";
  for (char c : path) p += c == '.' ? '/' : c;
  return nlohmann::json::json_pointer(p);
}

const nlohmann::json* Find(std::string_view path) {
  auto ptr = Pointer(path);
  if (!Data().contains(ptr)) return nullptr;
  return &Data()[ptr];
}

bool ReadObject(const std::string& path, nlohmann::json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read settings file " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = "settings file " + path + " is not JSON: " + e.what();
    return false;
  }
  if (!out.is_object()) {
    error = "settings file " + path + " must hold a JSON object";
    return false;
  }
  return true;
}
}  // namespace

std::string ContentDir() {
  if (const char* d = std::getenv("STUNTWAY_CONTENT_DIR"); d && *d) return d;
  return STUNTWAY_CONTENT_DIR_DEFAULT;
}

bool GameSettings::Load(const std::string& overlayPath, std::string& error) {
  nlohmann::json base;
  if (!ReadObject(ContentDir() + "/settings/default.json", base, error)) return false;
  if (!overlayPath.empty()) {
    nlohmann::json overlay;
    if (!ReadObject(overlayPath, overlay, error)) return false;
    base.merge_patch(overlay);
  }
  Data() = std::move(base);
  return true;
}

std::string GameSettings::GetString(std::string_view path, std::string_view def) {
  const auto* v = Find(path);
  return v && v->is_string() ? v->get<std::string>() : std::string(def);
}
int GameSettings::GetInt(std::string_view path, int def) {
  const auto* v = Find(path);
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
const nlohmann::json& GameSettings::Raw() { return Data(); }
void GameSettings::Set(std::string_view path, nlohmann::json value) { Data()[Pointer(path)] = std::move(value); }
void GameSettings::Reset() { Data() = nlohmann::json::object(); }

}  // namespace game
