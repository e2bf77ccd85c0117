/*
 * Reads and checks the store address on each call, so callers get either an https address or an
 * empty string.
 */
#include "game/framework/constants.h"

#include <optional>

#include "engine/core/log.h"
#include "game/framework/game_settings.h"
#include "game/util/string_utils.h"

namespace game::Constants {

std::string StoreUrl() {
  std::string url = game::GameSettings::GetString("store_url");
  if (StringUtils::IsHttpsUrl(url)) return url;
  static std::optional<std::string> refused;
  // refused starts without a value, so even an empty setting differs from it and is logged; after
  // that only a changed value logs again.
  if (refused != url) {
    refused = url;
    eng::Log::Warning("Settings: store_url '" + url.substr(0, 80) +
                      "' is not an https address; the store page is not opened");
  }
  return {};
}

}  // namespace game::Constants
