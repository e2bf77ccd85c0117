// Settings of a run: SDK stand-in behaviour, ad keys and unit ids, URLs. Defaults come from
// content/settings/default.json; `--settings FILE` overlays its members on them.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

class GameSettings {
 public:
  /// Reads the defaults and, when `overlayPath` is not empty, overlays that file. False with
  /// one line in `error` (file, member and reason) when a file cannot be read, is not JSON
  /// (numbers too large, nesting too deep included) or is not a JSON object.
  static bool Load(const std::string& overlayPath, std::string& error);
  /// Values by dotted path ("ads.interstitial_unit"); `def` when absent or of another type.
  static std::string GetString(std::string_view path, std::string_view def = {});
  static int GetInt(std::string_view path, int def = 0);
  static float GetFloat(std::string_view path, float def = 0);
  static bool GetBool(std::string_view path, bool def = false);
  static const nlohmann::ordered_json& Raw();
  /// Replaces one value (tests).
  static void Set(std::string_view path, nlohmann::ordered_json value);
  static void Reset();
};

}  // namespace game
