/*
 * Configures the attribution SDK, then starts it; SendEvent is static and reaches the SDK without
 * touching an instance.
 */
#include "game/analytics/attribution_manager.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/sdk/attribution_sdk.h"

namespace game {

void AttributionManager::Start() {
  // The SDK addresses its callbacks to this object by name.
  eng::sdk::AttributionSdk::InitSdk(Key, IOSAppID, gameObject()->name);
  // Comes after InitSdk so that the key and the callback object are already set.
  eng::sdk::AttributionSdk::StartSdk();
}

void AttributionManager::SendEvent(const std::string& name) {
  try {
    eng::sdk::AttributionSdk::SendEvent(name, {{"af_currency", "USD"}});
  } catch (const std::exception& e) {
    eng::Log::Info(std::string("Attribution service error: ") + e.what());
  }
}

}  // namespace game
