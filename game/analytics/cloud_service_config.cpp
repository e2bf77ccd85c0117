/*
 * Builds one CloudServiceSettings from the game settings and hands it to the service in a single
 * Configure call. Most plain values are read with the field's present value as the fallback.
 * Choices given as text go through Named, which maps a name to an enumerator by its position. The
 * dependency status, which may also be a number, and the message list are read from the raw JSON
 * instead.
 */
#include "game/analytics/cloud_service_config.h"

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/sdk/cloud_service.h"
#include "game/framework/game_settings.h"

namespace game {

namespace {
using namespace eng::sdk;

// The index in `names` of the setting at `path`; `def` (with a warning) when it names nothing.
template <class E, std::size_t N>
E Named(std::string_view path, const std::array<const char*, N>& names, E def) {
  // The index is cast straight to E, so the names must stand in the order of the enumerators,
  // counted from 0: "faulted" has index 1 in the outcome list and gives the enumerator with value
  // 1. An empty text counts as not set and brings no warning.
  std::string text = GameSettings::GetString(path);
  if (text.empty()) return def;
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<E>(i);
  std::string known;
  for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
  eng::Log::Warning("settings: " + std::string(path) + " \"" + text + "\" is not one of " + known);
  return def;
}

// Accepts a number or a name: 3 is cast as it is, 9 is logged and becomes Available, and a value
// that is not an integer is left to Named.
DependencyStatus ReadDependencyStatus() {
  const nlohmann::ordered_json& raw = GameSettings::Raw();
  auto ptr = nlohmann::ordered_json::json_pointer("/cloud/dependency_status");
  // The path is tested first because raw is const, and operator[] cannot create a missing entry in
  // it.
  if (raw.contains(ptr) && raw[ptr].is_number_integer()) {
    int v = raw[ptr].get<int>();
    if (v >= 0 && v <= 7) return static_cast<DependencyStatus>(v);
    eng::Log::Warning("settings: cloud.dependency_status " + std::to_string(v) + " is outside 0..7");
    return DependencyStatus::Available;
  }
  std::array<const char*, 8> names{};
  // The names come from the service's own function, so the accepted spellings are the ones it
  // reports.
  for (int i = 0; i < 8; ++i) names[static_cast<std::size_t>(i)] = DependencyStatusName(static_cast<DependencyStatus>(i));
  return Named("cloud.dependency_status", names, DependencyStatus::Available);
}
}  // namespace

void ConfigureCloudService(const std::string& dataDir) {
  CloudServiceSettings s;
  s.dependencyStatus = ReadDependencyStatus();
  s.dependencyDelay = GameSettings::GetFloat("cloud.dependency_delay", s.dependencyDelay);
  s.collectionEnabled = GameSettings::GetBool("cloud.collection_enabled", s.collectionEnabled);
  s.fetchOutcome = Named("cloud.fetch.outcome", std::array{"completed", "faulted", "canceled"}, s.fetchOutcome);
  s.fetchStatus = Named("cloud.fetch.status", std::array{"success", "failure", "pending"}, s.fetchStatus);
  s.fetchFailureReason =
      Named("cloud.fetch.failure_reason", std::array{"invalid", "throttled", "error"}, s.fetchFailureReason);
  s.throttledSeconds = GameSettings::GetFloat("cloud.fetch.throttled_seconds", static_cast<float>(s.throttledSeconds));
  s.fetchDelay = GameSettings::GetFloat("cloud.fetch.delay", s.fetchDelay);
  s.messagingToken = GameSettings::GetString("cloud.messaging.token");
  const nlohmann::ordered_json& raw = GameSettings::Raw();
  auto messages = nlohmann::ordered_json::json_pointer("/cloud/messaging/messages");
  if (raw.contains(messages) && raw[messages].is_array()) {
    for (const auto& m : raw[messages]) {
      // value() throws on anything but an object, so other entries are passed over.
      if (!m.is_object()) continue;
      MessageReceived msg;
      msg.from = m.value("from", "");
      // The data is kept as JSON text: an object with a = 1 becomes {"a":1}, and an entry without
      // data becomes {}.
      msg.data = m.contains("data") ? m["data"].dump() : "{}";
      s.messages.push_back(std::move(msg));
    }
  }
  s.dataDir = dataDir;
  s.collectorUrl = GameSettings::GetString("cloud.collector_url");
  s.uploadInterval = GameSettings::GetFloat("cloud.upload_interval", s.uploadInterval);
  s.uploadBatchSize = GameSettings::GetInt("cloud.upload_batch_size", s.uploadBatchSize);
  s.retryDelay = GameSettings::GetFloat("cloud.retry_delay", s.retryDelay);
  s.retryDelayMax = GameSettings::GetFloat("cloud.retry_delay_max", s.retryDelayMax);
  s.uploadTimeout = GameSettings::GetFloat("cloud.upload_timeout", s.uploadTimeout);
  CloudService::Configure(s);
}

}  // namespace game
