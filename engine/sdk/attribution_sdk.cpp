/*
 * Turns the calls of an attribution SDK into trace entries, so a run can be checked for what the
 * game reported. The shared state is the settings and a started flag, both cleared by an engine
 * reset.
 */
#include "engine/sdk/attribution_sdk.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/trace.h"
#include "engine/sdk/secret_mask.h"

namespace eng::sdk {

namespace {
struct Sdk final : System {
  AttributionSdkSettings settings;
  bool started = false;
  void OnReset() override { Reset(); }
  void Reset() {
    settings = {};
    started = false;
  }
};

Sdk& S() {
  static Sdk s;
  static bool installed = false;
  if (!installed) {
    installed = true;
    Engine::AddSystem(&s);
  }
  return s;
}
}  // namespace

namespace AttributionSdk {

void Configure(const AttributionSdkSettings& settings) { S().settings = settings; }

void InitSdk(const std::string& devKey, const std::string& appId, const std::string& receiverName) {
  // Nothing is stored here, and StartSdk does not ask whether this was called.
  Trace::Emit("attribution_sdk", {{"what", "init"},
                                  {"key", MaskSecret(devKey)},
                                  {"app_id", appId},
                                  {"receiver", receiverName}});
}

void StartSdk() {
  S().started = true;
  Trace::Emit("attribution_sdk", {{"what", "start"}});
}

bool IsStarted() { return S().started; }

void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  // Thrown before anything is emitted, so a refused event leaves no trace entry.
  if (S().settings.failSends) throw std::runtime_error("the service refused event " + name);
  Trace::Json v = Trace::Json::object();
  for (const auto& [key, value] : values) v[key] = value;
  // The started flag goes along, so events sent before StartSdk can be told from later ones.
  Trace::Emit("attribution", {{"name", name}, {"values", v}, {"started", S().started}});
}

void Reset() { S().Reset(); }

}  // namespace AttributionSdk

}  // namespace eng::sdk
