/*
 * Asks a configured address for a small JSON document and keeps the flag read from it. Start sends
 * the request through HTTPClientMain, and OnAdFocusResponse checks the reply in stages: status,
 * JSON syntax, object, fields. A reply that fails a stage is logged and leaves the stored value as
 * it was.
 */
#include "game/ads/vell_execute.h"

#include "engine/core/log.h"
#include "game/ads/http_client_main.h"
#include "game/framework/game_settings.h"

namespace VellGame {

void VellExecute::Awake() {
  SingletonGame::Awake();
  if (IsInit) return;
  IsInit = true;
  if (!gameObject()->transform()->parent()) eng::DontDestroyOnLoad(gameObject());
}

void VellExecute::Start() {
  std::string url = game::GameSettings::GetString("ads_focus_url");
  if (url.empty()) {
    eng::Log::Info("ad focus: no ads_focus_url set; the flag stays off");
    return;
  }
  // The reply may come after this object is destroyed, so the callback holds a handle and drops
  // the reply when Get returns null.
  eng::Handle<VellExecute> self = this;
  HTTPClientMain::Instance()->GETFullUrl(url, [self](const HTTPResponseCallback& response) {
    if (VellExecute* v = self.Get()) v->OnAdFocusResponse(response);
  });
}

void VellExecute::OnAdFocusResponse(const HTTPResponseCallback& response) {
  // A failed request's body is an error page, not the document.
  if (!response.IsSuccess()) {
    eng::Log::Warning("ad focus: " + response.data.Describe() + "; the flag stays off");
    return;
  }
  eng::json::Json doc;
  eng::json::Error error;
  // Filled as a local first, so a field error cannot leave _adFocus half read.
  AdFocus parsed;
  if (!eng::json::Parse(response.text(), doc, &error)) {
    eng::Log::Warning("ad focus: response of " + response.data.url + " is not JSON (" + error.Message() + ")");
    return;
  }
  if (!doc.is_object()) {
    eng::Log::Warning("ad focus: response of " + response.data.url + " is not a JSON object");
    return;
  }
  if (!eng::json::FromJson(doc, parsed, &error)) {
    eng::Log::Warning("ad focus: response of " + response.data.url + ": " + error.Message());
    return;
  }
  _adFocus = parsed;
  eng::Log::Info(parsed.ads_focus ? "True" : "False");
}

}  // namespace VellGame
