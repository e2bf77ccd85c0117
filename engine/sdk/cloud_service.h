// The analytics, remote-configuration and messaging service: one SDK, three services.
//
// This stand-in behaves like the real service towards the game: asynchronous operations call
// back on the main thread in a later frame, after the delays and with the results its
// settings give. Every logged event goes to the trace as
//   {"type":"analytics","name":...,"params":{key: value},"param_types":{key:"string|int|double"}}
// and, while collection is enabled, to <dataDir>/analytics.jsonl. With a collector URL the
// events also queue in <dataDir>/analytics_queue.jsonl and are POSTed to it in batches (see
// event_uploader.h); a queued event leaves the file only once the collector accepted it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::sdk {

/// Result of the dependency check; values as the service defines them.
enum class DependencyStatus : std::int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
/// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
/// How an asynchronous task ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

using Clock = std::chrono::system_clock;

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  Clock::time_point throttledEndTime{};  // meaningful when throttled
  Clock::time_point fetchTime{};         // of the last successful fetch
};

struct MessageReceived {
  std::string from;
  std::string data;  // the message's data as JSON text
};

/// How the stand-in behaves; read from the game's settings at start-up.
struct CloudServiceSettings {
  DependencyStatus dependencyStatus = DependencyStatus::Available;  // what the check yields
  float dependencyDelay = 0.1f;       // seconds (unscaled) until the check completes
  bool collectionEnabled = true;      // before the game switches collection
  TaskOutcome fetchOutcome = TaskOutcome::Completed;
  LastFetchStatus fetchStatus = LastFetchStatus::Success;
  FetchFailureReason fetchFailureReason = FetchFailureReason::Error;
  double throttledSeconds = 3600;     // throttled fetch: "until" = now + this
  float fetchDelay = 0.2f;            // seconds until a fetch completes
  std::string messagingToken;         // delivered after subscribing; empty: none
  std::vector<MessageReceived> messages;  // delivered after subscribing
  std::string dataDir;                // where the event files live; empty: no files
  std::string collectorUrl;           // empty: no upload
  float uploadInterval = 5;           // seconds between batches while events wait
  int uploadBatchSize = 50;           // events per POST
  float retryDelay = 1;               // first wait after a failed upload; doubles each time
  float retryDelayMax = 60;
  float uploadTimeout = 10;           // seconds per POST
};

struct Parameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

namespace CloudService {
/// Applies settings (and reloads the upload queue from the data directory). Idempotent.
void Configure(const CloudServiceSettings& settings);
const CloudServiceSettings& Settings();
/// Stops uploading; queued events stay in the data directory for the next run.
void Shutdown();

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

void SetAnalyticsCollectionEnabled(bool enabled);
bool IsAnalyticsCollectionEnabled();
void LogEvent(std::string_view name);
void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value);
void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

/// Handlers run on the main thread; returns a token for Unsubscribe.
int SubscribeMessageReceived(std::function<void(const MessageReceived&)> handler);
int SubscribeTokenReceived(std::function<void(const std::string&)> handler);
void Unsubscribe(int token);

/// Fetches the remote configuration; `done` gets the task's outcome, then Info() tells more.
void FetchAsync(double cacheExpirySeconds, std::function<void(TaskOutcome)> done);
/// Fetches and activates; `done` (may be empty) gets whether values were activated.
void FetchAndActivateAsync(std::function<void(bool)> done = {});
ConfigInfo Info();
/// Times fetched values were activated (tests).
int ActivationCount();

/// Events waiting for the collector (in memory and in the queue file).
int QueuedEventCount();
}  // namespace CloudService

}  // namespace eng::sdk
