// The one entry point for analytics events. Names and keys are what the service's reports
// show: never change them. Gated events stay silent until CloudExecute::isCloudInitialized.
#pragma once

#include <cstdint>

namespace game {

class GameAnalytic {
 public:
  /// "play_" + the record's maximum level (play_7).
  static void PlayLevel();
  /// "play_level" with "level".
  static void PlayLevel(int level);
  /// "i_reward_success" with "AdsSuccess" = the reward id.
  static void WatchAds(int id);
  // Gated.
  static void InterAds();                  // "i_inter"
  static void RewardAds();                 // "i_reward"
  static void InterRewardAds();            // "i_inter_reward"
  static void OpenAds();                   // "i_open_ads"
  static void InterShowError();            // "i_inter_error"
  static void InterLoadError();            // "i_inter_load_error"
  static void AdsBackFillInter();          // InterAds(), then "i_back_fill"
  static void AdsBackFillInter_Medium();   // "i_back_fill_m"
  static void AdsBackFillInter_AllPrice(); // "i_back_fill_ap"
  /// 0 "i_reward_bf", 1 "i_reward_bf_m", 2 "i_reward_bf_ap"; other levels log nothing.
  static void RewardBackFillAds(int level);
  // Not gated.
  static void Rate5();      // "rate_5"
  static void RateSmall();  // "rate_small"
};

}  // namespace game
