// Web requests: GET and POST over HTTP(S), run by libcurl's multi interface without blocking
// the frame. The frame loop drives the transfers (first thing in each frame) and calls every
// callback on the main thread, never from inside Send.
//
//   eng::net::Request r;
//   r.url = "https://example.com/flag.json";
//   eng::net::Send(r, [](const eng::net::Response& res) {
//     if (res.Ok()) Use(res.body); else Log::Warning(res.Describe());
//   });
//
// On desktop libcurl is opened on the first request; without it every request fails with
// "web requests are unavailable (...)" (told once in the log).
//
// TLS certificates are always verified; only http and https are followed, redirects at most
// Options::maxRedirects times; a body over Options::maxResponseBytes ends the transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace eng::net {

enum class Method { Get, Post };

struct Request {
  Method method = Method::Get;
  std::string url;
  std::string body;         // POST body, sent as is
  std::string contentType;  // POST content type ("application/x-www-form-urlencoded")
  float timeoutSeconds = 0; // whole transfer; 0 takes Options::timeoutSeconds
};

struct Response {
  long status = 0;      // HTTP status of the last response; 0 when none arrived
  std::string body;     // as received (cut short when the transfer failed midway)
  std::string error;    // why the transfer failed ("timed out after 10 s"); empty when it completed
  std::string url;      // the URL asked for
  /// The transfer completed with a 2xx status.
  bool Ok() const { return error.empty() && status >= 200 && status < 300; }
  /// One line for the log: "GET-or-POST <url>: HTTP 500" or the transfer error.
  std::string Describe() const;
};

using Callback = std::function<void(const Response&)>;

struct Options {
  float timeoutSeconds = 10;                     // default whole-transfer timeout
  float connectTimeoutSeconds = 10;              // capped by the transfer's timeout
  int maxRedirects = 5;                          // redirects followed before failing
  std::size_t maxResponseBytes = 8 * 1024 * 1024;  // larger bodies fail the transfer
};
void SetOptions(const Options& options);  // applies to requests sent afterwards
const Options& GetOptions();

using RequestId = std::uint64_t;
/// Starts a request and returns at once. `done` (may be empty) runs on the main thread in a
/// later frame, exactly once, unless the request is cancelled first.
RequestId Send(const Request& request, Callback done);
/// Drops a request; its callback never runs. Unknown or finished ids are ignored.
void Cancel(RequestId id);
bool IsPending(RequestId id);
int PendingCount();
/// Cancels every request (shutdown; Engine::Reset does it too).
void CancelAll();

/// Advances the transfers and runs the callbacks of finished ones. The frame loop calls it;
/// tests that run no frames may call it themselves.
void Poll();

}  // namespace eng::net
