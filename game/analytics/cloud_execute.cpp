/*
 * Runs the service's start-up as a chain of callbacks: Start asks for a dependency check,
 * OnDependencies goes on to Initialise only when the result is Available, and Initialise
 * subscribes to messages, requests a fetch and raises the flag. The steps after Start are static,
 * and those that need the component take a handle, so without it only its status field and message
 * handlers are skipped.
 */
#include "game/analytics/cloud_execute.h"

#include <ctime>
#include <exception>

#include "engine/core/log.h"

namespace game {

namespace {
namespace cloud = eng::sdk::CloudService;

// Gives local time for the log lines; localtime_r fills the caller's own struct instead of a
// shared one.
std::string TimeText(eng::sdk::Clock::time_point t) {
  std::time_t c = eng::sdk::Clock::to_time_t(t);
  std::tm local{};
  localtime_r(&c, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}
}  // namespace

void CloudExecute::Start() {
  try {
    // A failure here is logged and start-up goes on without the object; the assignment happens
    // only after make_unique has succeeded.
    RemoteData = std::make_unique<::game::RemoteData>();
  } catch (const std::exception& e) {
    eng::Log::Info(e.what());
  }
  eng::Handle<CloudExecute> self = this;
  cloud::CheckAndFixDependenciesAsync([self](eng::sdk::DependencyStatus status) { OnDependencies(self, status); });
}

void CloudExecute::OnDependencies(eng::Handle<CloudExecute> self, eng::sdk::DependencyStatus status) {
  // The component may be gone by now; then just the recorded status is lost and the chain
  // continues.
  if (CloudExecute* c = self.Get()) c->dependencyStatus = static_cast<std::int32_t>(status);
  if (status == eng::sdk::DependencyStatus::Available) {
    Initialise(self);
    return;
  }
  eng::Log::Error(std::string("Could not resolve all cloud service dependencies: ") +
                  eng::sdk::DependencyStatusName(status));
}

void CloudExecute::Initialise(eng::Handle<CloudExecute> self) {
  eng::Log::Info("Enabling data collection.");
  cloud::SetAnalyticsCollectionEnabled(true);
  eng::Log::Info("Cloud messaging initialized.");
  cloud::SubscribeMessageReceived([self](const eng::sdk::MessageReceived& e) {
    if (CloudExecute* c = self.Get()) c->OnMessageReceived(e);
  });
  cloud::SubscribeTokenReceived([self](const std::string& token) {
    if (CloudExecute* c = self.Get()) c->OnTokenReceived(token);
  });
  StartFetch();
  // Raised without looking at the result of the fetch, so gated analytics events do not depend on
  // it.
  isCloudInitialized = true;
}

void CloudExecute::FetchDataAsync() { StartFetch(); }

void CloudExecute::StartFetch() {
  eng::Log::Info("Fetching data...");
  cloud::FetchAsync(0, OnFetched);
}

void CloudExecute::OnFetched(eng::sdk::TaskOutcome outcome) {
  using eng::sdk::FetchFailureReason;
  using eng::sdk::LastFetchStatus;
  switch (outcome) {
    case eng::sdk::TaskOutcome::Canceled: eng::Log::Info("Fetch canceled."); break;
    case eng::sdk::TaskOutcome::Faulted: eng::Log::Info("Fetch encountered an error."); break;
    case eng::sdk::TaskOutcome::Completed: eng::Log::Info("Fetch completed successfully!"); break;
  }
  // The outcome tells how the task ended and the info how the last fetch went, so the status is
  // read after a canceled or faulted task too.
  eng::sdk::ConfigInfo info = cloud::Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      cloud::FetchAndActivateAsync();
      eng::Log::Info("Remote data loaded and ready (last fetch time " + TimeText(info.fetchTime) + ").");
      break;
    case LastFetchStatus::Failure:
      // Another failure reason adds no line of its own.
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        eng::Log::Info("Fetch throttled until " + TimeText(info.throttledEndTime));
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        eng::Log::Info("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Pending: eng::Log::Info("Latest Fetch call still pending."); break;
  }
}

void CloudExecute::ResetForTests() {
  isCloudInitialized = false;
  RemoteData.reset();
}

}  // namespace game
