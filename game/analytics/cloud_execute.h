// CloudExecute: starts the analytics, remote-configuration and messaging service on its first
// frame and raises the analytics-ready flag that gates most analytics events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdk/cloud_service.h"
#include "game/analytics/remote_data.h"
#include "game/framework/singleton_game.h"

namespace game {

class CloudExecute : public Tamsel::SingletonGame<CloudExecute> {
  ENG_COMPONENT(CloudExecute)
 public:
  /// The analytics-ready flag: true once initialisation ran, for the rest of the run.
  static inline bool isCloudInitialized = false;
  /// Made on the first frame.
  static inline std::unique_ptr<::game::RemoteData> RemoteData;
  /// Result of the dependency check; 7 (unavailable, other reason) until it completes.
  std::int32_t dependencyStatus = static_cast<std::int32_t>(eng::sdk::DependencyStatus::UnavailableOther);

  CloudExecute() = default;
  CloudExecute(const CloudExecute& o) : SingletonGame(o), dependencyStatus(o.dependencyStatus) {}

  void Start() override;
  /// Fetches the remote configuration (always asking the server) and logs how it went.
  void FetchDataAsync();

  virtual void OnMessageReceived(const eng::sdk::MessageReceived& e) {}
  virtual void OnTokenReceived(const std::string& token) {}

  /// Back to the state of a fresh run (tests).
  static void ResetForTests();

 private:
  /// The service's continuations run even when this object went with its scene: the flag and
  /// the service are the run's, not the scene's.
  static void OnDependencies(eng::Handle<CloudExecute> self, eng::sdk::DependencyStatus status);
  static void Initialise(eng::Handle<CloudExecute> self);
  static void StartFetch();
  static void OnFetched(eng::sdk::TaskOutcome outcome);
  void DisplayData() {}
};

}  // namespace game
