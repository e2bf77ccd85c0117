// The parts of web requests that do not depend on the transport.
#include <cstdio>
#include <exception>

#include "engine/core/log.h"
#include "engine/net/detail/transport.h"
#include "engine/net/web_request.h"

namespace eng::net {

namespace {
// The function-local static is built on the first call, so options are ready even for a caller
// running during static initialisation.
Options& TheOptions() {
  static Options options;
  return options;
}
}  // namespace

// The error wins over the status because both can be set: a body over the limit may arrive with
// status 200.
std::string Response::Describe() const {
  std::string head = url + ": ";
  if (!error.empty()) return head + error;
  return head + "HTTP " + std::to_string(status);
}

void SetOptions(const Options& options) { TheOptions() = options; }
const Options& GetOptions() { return TheOptions(); }

namespace detail {

// Works on a list already taken out of the pending transfers, so a callback may send or cancel
// requests. An exception is logged and the remaining callbacks still run.
void RunCallbacks(std::vector<std::pair<Callback, Response>>& finished) {
  for (auto& [done, response] : finished) {
    if (!done) continue;
    try {
      done(response);
    } catch (const std::exception& e) {
      Log::Error("web request callback for " + response.url + " failed: " + e.what());
    }
  }
}

// %g drops trailing zeros: 10.0 prints as "10" and 2.5 as "2.5".
std::string TimedOut(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(seconds));
  return std::string("timed out after ") + buf + " s";
}

std::string TooLarge(std::size_t maxBytes) {
  return "response larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace detail
}  // namespace eng::net
