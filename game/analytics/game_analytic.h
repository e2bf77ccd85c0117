// The one entry point for analytics events.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace game {

class GameAnalytic {
 public:
  /// "play_" + the record's maximum level.
  static void PlayLevel();
  /// "play_level" with "level".
  static void PlayLevel(int level);
  /// Sends one event (recorded in the trace as type "analytics").
  static void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
};

}  // namespace game
