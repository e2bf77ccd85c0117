// VellExecute: fetches the remote ad-focus flag on its first frame and keeps it. The first
// one made in a run stays across scene loads; later ones fetch for themselves.
#pragma once

#include <optional>
#include <string>

#include "game/ads/ad_focus.h"
#include "game/ads/http_response_callback.h"
#include "game/framework/singleton_game.h"

namespace VellGame {

class VellExecute : public Tamsel::SingletonGame<VellExecute> {
  ENG_COMPONENT(VellExecute)
 public:
  /// Set by the first VellExecute of the run.
  static inline bool IsInit = false;

  VellExecute() = default;
  VellExecute(const VellExecute& o) : SingletonGame(o), _adFocus(o._adFocus) {}

  void Awake() override;
  /// GETs the ad-focus URL (the setting "ads_focus_url").
  void Start() override;
  /// True once a response said "ads_focus": true; false before it, and after a failed request
  /// or a body that is not such a document.
  bool IsAdFocus() const { return _adFocus && _adFocus->ads_focus; }

  /// Reads a finished ad-focus request into the flag (one log line either way).
  void OnAdFocusResponse(const HTTPResponseCallback& response);

 private:
  std::optional<AdFocus> _adFocus;
};

}  // namespace VellGame
