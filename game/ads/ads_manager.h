// The one entry point for interstitials, rewarded videos and the banner.
#pragma once

#include "game/framework/singleton_game.h"

namespace game {

class AdsManager : public Tamsel::SingletonGame<AdsManager> {
  ENG_COMPONENT(AdsManager)
 public:
  /// Makes sure an interstitial is loaded.
  void CheckLoadInters();
  /// Shows an interstitial when one is ready.
  void ShowInter();
};

}  // namespace game
