// HTTPClientMain: GET and form POST with callbacks. Each call runs as a routine of this
// component and returns at once; the callback (may be empty) gets an HTTPResponseCallback on
// the main thread when the request has finished, successfully or not. The component keeps
// itself across scene loads so a request made during the splash still answers.
#pragma once

#include <functional>
#include <string>

#include "game/ads/http_data.h"
#include "game/ads/http_response_callback.h"
#include "game/framework/singleton_game.h"

namespace VellGame {

using HTTPCallback = std::function<void(const HTTPResponseCallback&)>;

class HTTPClientMain : public Tamsel::SingletonGame<HTTPClientMain> {
  ENG_COMPONENT(HTTPClientMain)
 public:
  void Awake() override;

  /// GET `urlPost` unchanged.
  void GETFullUrl(const std::string& urlPost, HTTPCallback callback);
  /// GET `urlPost` + HTTPData::GenerateURL(data).
  void GET(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback);
  void GETFullUrl(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback);
  /// POST an HTML form holding every pair of `data`, in order (empty: an empty form).
  void POST(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback);
  void POSTFullUrl(const std::string& urlPost, const game::HTTPDictionary& data, HTTPCallback callback);

  /// Applies the settings' "net" object (timeout_seconds, max_redirects, max_response_bytes).
  static void ApplySettings();

 private:
  eng::Routine RequestRoutine(eng::net::Request request, HTTPCallback callback);
};

}  // namespace VellGame
