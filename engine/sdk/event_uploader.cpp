/*
 * Moves event lines from a queue in memory, mirrored in a file when a path is set, to the
 * collector one POST at a time. Enqueue adds at the back, Update sends lines from the front, and
 * OnAnswer removes them on success or sets a later try on failure. While _inFlight is non-zero
 * Update starts no second request, so the front lines stay the ones that were sent. Times are the
 * seconds given to Update.
 */
#include "engine/sdk/event_uploader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace eng::sdk {

void EventUploader::Configure(const Config& config) {
  // Cancel before the queue is replaced: the answer to an old batch counts lines from the front of
  // whatever queue is there.
  Stop();
  _config = config;
  _queue.clear();
  _failures = 0;
  _nextAttempt = 0;
  if (_config.queuePath.empty()) return;
  std::ifstream in(_config.queuePath);
  std::string line;
  int torn = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A crash while an event was appended leaves a cut line; sent inside a batch it would
    // make the collector refuse the whole batch on every try.
    json::Json event;
    if (json::Parse(line, event) && event.is_object())
      _queue.push_back(line);
    else
      ++torn;
  }
  if (torn > 0) {
    Log::Warning("analytics queue " + _config.queuePath + ": " + std::to_string(torn) +
                 " line(s) that are not an event dropped");
    // Without this, the next append would run on from a cut last line that has no newline, and
    // spoil that event too.
    Rewrite();
  }
}

void EventUploader::Enqueue(const std::string& line) {
  // Only the first event in an idle queue starts the interval, so later ones join its batch
  // instead of pushing it back: at 10 s with interval 5 the batch is due at 15 s.
  if (_queue.empty() && !_inFlight) _nextAttempt = std::max(_nextAttempt, _now + _config.interval);
  _queue.push_back(line);
  if (_config.queuePath.empty()) return;
  std::FILE* f = std::fopen(_config.queuePath.c_str(), "a");
  if (!f) {
    Log::Warning("analytics queue " + _config.queuePath + " cannot be written; the event waits in memory");
    return;
  }
  std::fputs(line.c_str(), f);
  std::fputc('\n', f);
  std::fclose(f);
}

void EventUploader::Update(float now) {
  _now = now;
  if (_config.collectorUrl.empty() || _inFlight || _queue.empty() || now < _nextAttempt) return;
  // A batch size of zero or less counts as 1. With 120 events and a size of 50, the batches hold
  // 50, 50 and 20.
  int sent = static_cast<int>(std::min<std::size_t>(_queue.size(), std::max(1, _config.batchSize)));
  std::string body = "{\"events\":[";
  for (int i = 0; i < sent; ++i) {
    if (i) body += ',';
    body += _queue[static_cast<std::size_t>(i)];
  }
  body += "]}";
  net::Request request;
  request.method = net::Method::Post;
  request.url = _config.collectorUrl;
  request.body = std::move(body);
  request.contentType = "application/json";
  request.timeoutSeconds = _config.timeout;
  // The callback keeps only the count, which holds because Enqueue adds behind the lines being
  // sent.
  _inFlight = net::Send(request, [this, sent](const net::Response& r) { OnAnswer(sent, r); });
}

void EventUploader::OnAnswer(int sent, const net::Response& response) {
  _inFlight = 0;
  if (response.Ok()) {
    _failures = 0;
    _queue.erase(_queue.begin(), _queue.begin() + std::min<std::ptrdiff_t>(sent, std::ssize(_queue)));
    Rewrite();
    // A backlog goes on with the next Update instead of waiting another interval.
    _nextAttempt = _queue.empty() ? _now + _config.interval : _now;
    return;
  }
  ++_failures;
  // With a delay of 1 and a maximum of 60 the waits are 1, 2, 4, 8, 16, 32, then 60 s. Capping the
  // exponent at 20 bounds the power however long the failures last.
  float wait = std::min(_config.retryDelayMax,
                        _config.retryDelay * std::pow(2.0f, static_cast<float>(std::min(_failures - 1, 20))));
  _nextAttempt = _now + wait;
  Log::Warning("analytics upload failed (" + response.Describe() + "); " + std::to_string(_queue.size()) +
               " events stay queued, next try in " + std::to_string(static_cast<int>(std::ceil(wait))) + " s");
}

void EventUploader::Rewrite() {
  if (_config.queuePath.empty()) return;
  // Write the rest beside the queue, then swap it in, so a crash leaves one whole file.
  std::string tmp = _config.queuePath + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    for (const auto& line : _queue) out << line << '\n';
    if (!out) {
      Log::Warning("analytics queue " + tmp + " cannot be written; sent events may be sent again");
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, _config.queuePath, ec);
  if (ec) Log::Warning("analytics queue " + _config.queuePath + " cannot be replaced: " + ec.message());
}

void EventUploader::Stop() {
  if (_inFlight) net::Cancel(_inFlight);
  _inFlight = 0;
}

}  // namespace eng::sdk
