// What HTTPClientMain hands back when a request has finished, successfully or not.
#pragma once

#include <string>

#include "engine/net/web_request.h"

namespace VellGame {

class HTTPResponseCallback {
 public:
  explicit HTTPResponseCallback(eng::net::Response finished) : data(std::move(finished)) {}
  eng::net::Response data;  // the finished request
  /// The response body as text.
  const std::string& text() const { return data.body; }
  /// The transfer completed with a 2xx status.
  bool IsSuccess() const { return data.Ok(); }
};

}  // namespace VellGame
