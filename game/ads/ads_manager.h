// AdsManager: the one entry point for interstitials, rewarded videos and the banner. It drives
// the ad mediation SDK: keeps one interstitial and one rewarded ad loading (retries every 5 s
// and 6 s, and an 8 s background check), shows them on request, turns the SDK's callbacks into
// reward callbacks and the show/hide notification, and reports revenue and ad milestones.
// When no rewarded video is ready a ready interstitial stands in and grants on close.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/callback_list.h"
#include "game/framework/singleton_game.h"

namespace eng::sdk {
struct AdInfo;
}

namespace game {

class AdsManager : public Tamsel::SingletonGame<AdsManager> {
  ENG_COMPONENT(AdsManager)
 public:
  AdsManager() = default;
  // A copy subscribes on its own; the SDK subscriptions are not copied.
  AdsManager(const AdsManager& o);
  using RewardFn = std::function<void(int)>;

  // Scene content (filled from the settings "ads.*").
  bool IsOff = false;        // no SDK set-up at all; requests only query and ask for loads
  std::string AdRewardId;    // ad unit ids
  std::string AdInterId;
  std::string AdBannerId;
  std::string SdkKey;        // the mediation SDK key (86 characters); never logged in the clear
  std::string PlatformName;  // "ad_platform" of the revenue events

  /// Called with the reward id when the current reward is earned.
  RewardFn RewardCallback;
  /// Called with the reward id when a rewarded video fails to display.
  RewardFn RewardFailedCallback;
  /// True when a full-screen ad opens, false when it closes. Outlives scene loads, so the
  /// app-open ads hear every scene's manager.
  static inline eng::CallbackList<bool> AdsShowCallback;
  /// The same for interstitials only.
  static inline eng::CallbackList<bool> AdsInterShowCallback;

  /// Shows an interstitial when one is ready, otherwise makes sure one loads. Never calls back.
  void ShowInter();
  void ShowInterNoCapping() { ShowInter(); }
  /// Like ShowInter with the placement "AppOpenAds"; the pending reward stays as it is.
  void ShowInterOpenAds(bool isStart);
  /// Shows a rewarded video (or an interstitial in its place); `success` gets `id` once the
  /// reward is earned, and is never called when no ad could be shown.
  void ShowRewardVideo(int id, RewardFn success);
  /// The interstitial stand-in of ShowRewardVideo.
  void ShowInterReward(int id, RewardFn success);
  /// Makes sure an interstitial is loading; re-arms the 5 s retry.
  void CheckLoadInters();
  /// Makes sure a rewarded video is loading; re-arms the 6 s retry.
  void CheckLoadReward();
  bool IsVideoAvailable() const;
  bool IsInterAvailable() const;
  void ShowBanner();
  /// Hides the banner; ShowBanner shows it again.
  void DestroyBanner();

  /// The reward id of the ad being shown.
  int RewardId() const { return _id; }
  bool IsInterReward() const { return _isInterReward; }
  bool IsAdsShowing() const { return _isAdsShowing; }

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnSdkInitialized();
  void SetupRewarded();
  void SetupInters();
  void SetupBanner();
  void SetupRevenue();
  eng::Routine InterRoutine();
  void OnAdRevenuePaid(const std::string& adUnitId, const eng::sdk::AdInfo& info);
  void TraceAd(const char* format, const char* what) const;

  // Interstitial and rewarded handlers.
  void OnInterLoaded();
  void OnInterDisplayed();
  void OnInterHidden();
  void OnRewardedDisplayed();
  void OnRewardedDisplayFailed();
  void OnRewardedReward();
  void OnRewardedHidden();

  int _id = 0;
  bool _isInterReward = false;
  bool _isAdsShowing = false;
  bool _isStarted = false;
  std::vector<std::function<void()>> _unsubscribe;  // SDK subscriptions, dropped on destroy
};

}  // namespace game
