// The attribution SDK stand-in: records what the game reports. Each sent event goes to the
// trace as {"type":"attribution","name":...,"values":{...}}; initialisation and start as
// {"type":"attribution_sdk","what":"init"|"start",...} with the developer key masked.
#pragma once

#include <map>
#include <string>

namespace eng::sdk {

struct AttributionSdkSettings {
  /// Sends raise an error instead of recording (to exercise the game's error path).
  bool failSends = false;
};

namespace AttributionSdk {
void Configure(const AttributionSdkSettings& settings);
/// `receiverName` is the object the SDK would address its callbacks to.
void InitSdk(const std::string& devKey, const std::string& appId, const std::string& receiverName);
void StartSdk();
bool IsStarted();
/// Records one event. Throws std::runtime_error when the service refuses it. Events sent
/// before StartSdk are recorded too (the real SDK queues them).
void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);
void Reset();
}  // namespace AttributionSdk

}  // namespace eng::sdk
