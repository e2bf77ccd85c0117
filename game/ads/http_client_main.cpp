/*
 * Turns GET and POST calls into engine network requests, each run by its own routine on this
 * component. The overloads lead to two builders, one per method, which fill a Request and start
 * RequestRoutine; that waits frame by frame for the answer and hands it to the callback.
 */
#include "game/ads/http_client_main.h"

#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "game/framework/game_settings.h"

namespace VellGame {

namespace {
// Cancels the request when the routine ends early (its component went away).
struct CancelOnExit {
  // 0 means there is nothing to cancel; the routine sets it to disarm the guard.
  eng::net::RequestId id = 0;
  ~CancelOnExit() {
    if (id) eng::net::Cancel(id);
  }
};

void Deliver(const HTTPCallback& callback, eng::net::Response response) {
  if (!callback) return;
  // A std::exception thrown by the callback is logged and goes no further, so it does not leave
  // through the routine.
  try {
    callback(HTTPResponseCallback(std::move(response)));
  } catch (const std::exception& e) {
    eng::Log::Info(e.what());
  }
}

std::string FieldNames(const game::HTTPDictionary& data) {
  std::string out;
  for (const auto& [key, value] : data) out += (out.empty() ? "" : ", ") + key;
  return out.empty() ? "(none)" : out;
}
}  // namespace

void HTTPClientMain::Awake() {
  SingletonGame::Awake();
  if (!gameObject()->transform()->parent()) eng::DontDestroyOnLoad(gameObject());
}

void HTTPClientMain::GETFullUrl(const std::string& urlPost, HTTPCallback callback) {
  eng::net::Request r;
  r.url = urlPost;
  StartRoutine(RequestRoutine(std::move(r), std::move(callback)));
}

void HTTPClientMain::GET(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback) {
  GETFullUrl(urlPost + game::HTTPData::GenerateURL(data), std::move(callback));
}

void HTTPClientMain::GETFullUrl(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback) {
  GET(urlPost, data, std::move(callback));
}

void HTTPClientMain::POST(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback) {
  // Field names only: values may be private.
  eng::Log::Info("POST " + urlPost + " fields: " + FieldNames(data));
  eng::net::Request r;
  r.method = eng::net::Method::Post;
  r.url = urlPost;
  r.body = eng::net::FormEncode(data);
  r.contentType = "application/x-www-form-urlencoded";
  StartRoutine(RequestRoutine(std::move(r), std::move(callback)));
}

void HTTPClientMain::POSTFullUrl(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback) {
  POST(urlPost, data, std::move(callback));
}

eng::Routine HTTPClientMain::RequestRoutine(eng::net::Request request, HTTPCallback callback) {
  // The slot is shared with the Send callback, so it stays valid even if that callback outlives
  // the routine's frame.
  auto result = std::make_shared<std::optional<eng::net::Response>>();
  CancelOnExit guard{eng::net::Send(request, [result](const eng::net::Response& r) { *result = r; })};
  // Polled with plain frame waits: the request answers in an early-frame poll.
  while (!result->has_value()) co_await eng::NextFrame();
  // Disarmed before the callback runs, since the request has been answered and needs no
  // cancelling.
  guard.id = 0;
  Deliver(callback, std::move(**result));
}

void HTTPClientMain::ApplySettings() {
  // Starts from the options in force, which serve as fallbacks for the settings read below.
  eng::net::Options o = eng::net::GetOptions();
  o.timeoutSeconds = game::GameSettings::GetFloat("net.timeout_seconds", o.timeoutSeconds);
  o.connectTimeoutSeconds = game::GameSettings::GetFloat("net.connect_timeout_seconds", o.connectTimeoutSeconds);
  o.maxRedirects = game::GameSettings::GetInt("net.max_redirects", o.maxRedirects);
  int maxBytes = game::GameSettings::GetInt("net.max_response_bytes", static_cast<int>(o.maxResponseBytes));
  // Zero and negative limits are ignored; cast to size_t, -1 would become an enormous limit.
  if (maxBytes > 0) o.maxResponseBytes = static_cast<std::size_t>(maxBytes);
  // Checks the final value, so a bad timeout is replaced whether it came from the settings or the
  // earlier options.
  if (o.timeoutSeconds <= 0) {
    eng::Log::Warning("settings: net.timeout_seconds must be above 0; using 10");
    o.timeoutSeconds = 10;
  }
  eng::net::SetOptions(o);
}

}  // namespace VellGame
