// AttributionManager: starts the attribution SDK on the game's first frame and sends the ad
// milestones ("af_" events) the ad manager reports, each with "af_currency" = "USD".
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class AttributionManager : public eng::Behaviour {
  ENG_COMPONENT(AttributionManager)
 public:
  AttributionManager() = default;
  AttributionManager(const AttributionManager&) = default;

  std::string Key;       // the SDK's developer key (settings "attribution.key"); never logged
  std::string IOSAppID;  // the other mobile platform's application id; ignored on this one

  void Start() override;

  /// Sends one event; an error of the service goes to the log and never to the caller.
  static void SendEvent(const std::string& name);
};

}  // namespace game
