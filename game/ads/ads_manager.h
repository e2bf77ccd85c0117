// The one entry point for interstitials, rewarded videos and the banner. No ad network is
// connected: nothing is ever ready, so requests are traced and no reward callback comes.
#pragma once

#include <functional>

#include "game/framework/singleton_game.h"

namespace game {

class AdsManager : public Tamsel::SingletonGame<AdsManager> {
  ENG_COMPONENT(AdsManager)
 public:
  using RewardFn = std::function<void(int)>;

  /// Called with the reward id when the current reward is earned.
  RewardFn RewardCallback;

  /// Makes sure an interstitial is loaded.
  void CheckLoadInters();
  /// Shows an interstitial when one is ready.
  void ShowInter();
  /// Shows a rewarded video (or an interstitial in its place); `success` gets `id` once the
  /// reward is earned, and is never called when no ad could be shown.
  void ShowRewardVideo(int id, RewardFn success);
  bool IsVideoAvailable() const { return false; }
  bool IsInterAvailable() const { return false; }
  /// The reward id of the ad being shown.
  int RewardId() const { return _id; }

 private:
  void ShowInterReward(int id, RewardFn success);
  int _id = 0;
  bool _isInterReward = false;
};

}  // namespace game
