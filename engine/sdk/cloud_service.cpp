/*
 * Answers for a cloud service from its settings: dependency check, push messages, remote config
 * fetches and analytics. Delayed answers wait in a task list that CloudSystem runs early in the
 * frame, before it updates the uploader. Analytics events pass through Record, which writes the
 * trace and then, if collection is on, a local file and the upload queue. Call Configure before
 * subscribing or fetching, since it drops the waiting tasks.
 */
#include "engine/sdk/cloud_service.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/sdk/event_uploader.h"

namespace eng::sdk {

namespace {

struct Task {
  // In seconds of unscaled time, so pausing or slowing the game does not hold a task back.
  float due = 0;
  std::function<void()> run;
};

struct ServiceState {
  CloudServiceSettings settings;
  bool collection = true;
  ConfigInfo info;
  int activations = 0;
  std::vector<Task> tasks;
  // One counter serves both handler maps, so a token is unique across them and Unsubscribe can try
  // both.
  int nextToken = 1;
  std::map<int, std::function<void(const MessageReceived&)>> messageHandlers;
  std::map<int, std::function<void(const std::string&)>> tokenHandlers;
  EventUploader uploader;
  bool configured = false;
};

// Declared ahead because CloudSystem uses the state, while S() itself creates the CloudSystem.
ServiceState& S();

// Runs the service's due continuations first thing in the frame, and the uploader.
class CloudSystem final : public System {
 public:
  void EarlyUpdate() override {
    ServiceState& s = S();
    float now = Time::unscaledTime();
    // Due tasks are moved out before the first one runs, because a task may call Later or
    // Configure and change the list. A task added meanwhile waits for the next frame, even with no
    // delay.
    std::vector<Task> due;
    for (auto it = s.tasks.begin(); it != s.tasks.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = s.tasks.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& t : due) t.run();
    s.uploader.Update(now);
  }
  void OnReset() override {
    // The callbacks of dropped tasks are not called. Settings, subscriptions and config info
    // survive the reset.
    S().tasks.clear();
    S().uploader.Stop();  // its request went with the reset; the events stay queued
  }
};

ServiceState& S() {
  static ServiceState s;
  static bool installed = false;
  if (!installed) {
    installed = true;
    static CloudSystem system;
    Engine::AddSystem(&system);
    s.collection = s.settings.collectionEnabled;
  }
  return s;
}

// Always at least one frame later, as a real asynchronous task would be.
void Later(float seconds, std::function<void()> run) {
  // A negative delay counts as 0.
  S().tasks.push_back({Time::unscaledTime() + std::max(seconds, 0.0f), std::move(run)});
}

std::string FilePath(const std::string& name) {
  const std::string& dir = S().settings.dataDir;
  // Without a data directory the path is empty, and Record then skips the local file.
  return dir.empty() ? std::string() : (std::filesystem::path(dir) / name).string();
}

void Record(std::string_view name, const std::vector<Parameter>& parameters) {
  Trace::Json params = Trace::Json::object();
  Trace::Json types = Trace::Json::object();
  for (const auto& p : parameters) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          params[p.name] = v;
          // The type is noted beside the value because JSON has a single number type, in which a
          // double 2 and an integer 2 may read alike.
          types[p.name] = std::is_same_v<V, std::string> ? "string" : std::is_same_v<V, double> ? "double" : "int";
        },
        p.value);
  }
  Trace::Emit("analytics", {{"name", std::string(name)}, {"params", params}, {"param_types", types}});

  ServiceState& s = S();
  // With collection off an event still reaches the trace, but neither the file nor the uploader.
  if (!s.collection) return;
  Trace::Json line = {{"name", std::string(name)},
                      {"params", params},
                      {"param_types", types},
                      {"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                   Clock::now().time_since_epoch()).count()}};
  std::string text = line.Dump();
  if (std::string path = FilePath("analytics.jsonl"); !path.empty()) {
    // Opened in append mode and closed again for each event, so the file gains one JSON line at a
    // time and earlier runs are kept. If it cannot be opened, the event can still be uploaded.
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
      std::fputs(text.c_str(), f);
      std::fputc('\n', f);
      std::fclose(f);
    } else {
      Log::Warning("analytics record " + path + " cannot be written");
    }
  }
  if (!s.settings.collectorUrl.empty()) s.uploader.Enqueue(text);
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration, as from a cast.
  return "UnavailableOther";
}

namespace CloudService {

void Configure(const CloudServiceSettings& settings) {
  ServiceState& s = S();
  s.settings = settings;
  // The running switch starts from the settings; SetAnalyticsCollectionEnabled later changes the
  // switch alone, so Settings() keeps the configured value.
  s.collection = settings.collectionEnabled;
  s.info = ConfigInfo{};
  s.activations = 0;
  // Checks, fetches and messages still waiting belong to the old settings; their callbacks will
  // not run.
  s.tasks.clear();
  EventUploader::Config up;
  up.queuePath = FilePath("analytics_queue.jsonl");
  up.collectorUrl = settings.collectorUrl;
  up.interval = settings.uploadInterval;
  up.batchSize = settings.uploadBatchSize;
  up.retryDelay = settings.retryDelay;
  up.retryDelayMax = settings.retryDelayMax;
  up.timeout = settings.uploadTimeout;
  s.uploader.Configure(up);
  s.configured = true;
}

const CloudServiceSettings& Settings() { return S().settings; }

void Shutdown() { S().uploader.Stop(); }

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = S().settings.dependencyStatus;
  // The status was read at the call; only its delivery waits.
  Later(S().settings.dependencyDelay, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void SetAnalyticsCollectionEnabled(bool enabled) { S().collection = enabled; }
bool IsAnalyticsCollectionEnabled() { return S().collection; }

void LogEvent(std::string_view name) { Record(name, {}); }
void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
  Record(name, {{std::string(parameter), value}});
}
void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) { Record(name, parameters); }

int SubscribeMessageReceived(std::function<void(const MessageReceived&)> handler) {
  ServiceState& s = S();
  int token = s.nextToken++;
  s.messageHandlers[token] = std::move(handler);
  // The configured messages are queued for each new subscriber, one task per message, so a handler
  // gets them however late it subscribes.
  for (const auto& m : s.settings.messages)
    Later(0, [token, m] {
      // The handler is looked up by token when the message is due, so unsubscribing before then
      // stops the delivery.
      auto it = S().messageHandlers.find(token);
      if (it != S().messageHandlers.end() && it->second) it->second(m);
    });
  return token;
}

int SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
  ServiceState& s = S();
  int token = s.nextToken++;
  s.tokenHandlers[token] = std::move(handler);
  // An empty token means there is none to deliver, and the handler is not called.
  if (!s.settings.messagingToken.empty())
    Later(0, [token, value = s.settings.messagingToken] {
      auto it = S().tokenHandlers.find(token);
      if (it != S().tokenHandlers.end() && it->second) it->second(value);
    });
  return token;
}

void Unsubscribe(int token) {
  S().messageHandlers.erase(token);
  S().tokenHandlers.erase(token);
}

void FetchAsync(double cacheExpirySeconds, std::function<void(TaskOutcome)> done) {
  Later(S().settings.fetchDelay, [done = std::move(done)] {
    ServiceState& s = S();
    const CloudServiceSettings& cfg = s.settings;
    s.info.lastFetchStatus = cfg.fetchStatus;
    s.info.lastFetchFailureReason = cfg.fetchFailureReason;
    // Only a success moves the fetch time; after a failure it still tells when the last good fetch
    // was.
    if (cfg.fetchStatus == LastFetchStatus::Success) s.info.fetchTime = Clock::now();
    // A throttled failure sets the end of the wait from now: 60 throttled seconds give a time one
    // minute ahead.
    if (cfg.fetchStatus == LastFetchStatus::Failure && cfg.fetchFailureReason == FetchFailureReason::Throttled)
      s.info.throttledEndTime =
          Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(cfg.throttledSeconds));
    // The outcome is a setting of its own, apart from the fetch status. The info is updated first,
    // so the callback can read it through Info().
    if (done) done(cfg.fetchOutcome);
  });
}

void FetchAndActivateAsync(std::function<void(bool)> done) {
  Later(S().settings.fetchDelay, [done = std::move(done)] {
    // Success depends on the configured status alone. The config info is left as FetchAsync last
    // set it; only the activation count changes here.
    bool activated = S().settings.fetchStatus == LastFetchStatus::Success;
    if (activated) ++S().activations;
    if (done) done(activated);
  });
}

ConfigInfo Info() { return S().info; }
int ActivationCount() { return S().activations; }
int QueuedEventCount() { return S().uploader.Count(); }

}  // namespace CloudService

}  // namespace eng::sdk
