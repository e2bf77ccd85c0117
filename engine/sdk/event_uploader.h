// The upload queue of analytics events: a JSON-lines file in the data directory and batches
// POSTed to a collector, with a doubling wait after each failure. Nothing here blocks the
// frame (uploads go through eng::net), and an event leaves the file only after the collector
// answered 2xx to the batch holding it, so a failure, a crash or an exit loses none.
#pragma once

#include <deque>
#include <string>

#include "engine/net/web_request.h"

namespace eng::sdk {

class EventUploader {
 public:
  struct Config {
    std::string queuePath;     // the JSON-lines queue file; empty: memory only
    std::string collectorUrl;  // empty: events only queue
    float interval = 5;        // seconds between batches while events wait
    int batchSize = 50;
    float retryDelay = 1;      // after the first failure; doubles up to retryDelayMax
    float retryDelayMax = 60;
    float timeout = 10;
  };
  /// Reads the events a previous run left in the queue file.
  void Configure(const Config& config);
  /// Queues one event (a JSON object as one line of text) and appends it to the file.
  void Enqueue(const std::string& line);
  /// Starts a batch when one is due; call once per frame.
  void Update(float now);
  /// Drops the request in flight; its events stay queued.
  void Stop();
  int Count() const { return static_cast<int>(_queue.size()); }
  int Failures() const { return _failures; }

 private:
  void Rewrite();
  void OnAnswer(int sent, const net::Response& response);

  Config _config;
  std::deque<std::string> _queue;
  net::RequestId _inFlight = 0;
  int _failures = 0;
  float _nextAttempt = 0;
  float _now = 0;
};

}  // namespace eng::sdk
