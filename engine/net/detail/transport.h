// What the two transports of web requests share (libcurl on desktop, fetch in the browser).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/net/web_request.h"

namespace eng::net::detail {

/// Runs the callbacks of finished requests; a callback that throws is logged, the rest still run.
void RunCallbacks(std::vector<std::pair<Callback, Response>>& finished);
/// "timed out after 2.5 s"
std::string TimedOut(float seconds);
/// "response larger than N bytes"
std::string TooLarge(std::size_t maxBytes);

}  // namespace eng::net::detail
