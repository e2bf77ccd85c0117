// AdsAppOpenAds: the app-open ad, shown at launch (from the second launch on) and when the
// player comes back to the game. Launches are counted in the store ("open_session"); one
// loaded ad is kept for at most 4 hours; nothing shows while an ad of the AdsManager is on
// screen or closed less than 1 s ago; after each app-open ad, coming back shows none for
// CappingTime seconds. Lives for the whole run (made in the splash scene, kept on loads).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "game/ads/open_ads_status.h"
#include "game/framework/singleton_game.h"

namespace eng::sdk {
class AppOpenAd;
}

namespace game {

class AdsAppOpenAds : public Tamsel::SingletonGame<AdsAppOpenAds> {
  ENG_COMPONENT(AdsAppOpenAds)
 public:
  using Clock = std::chrono::system_clock;
  static constexpr std::chrono::hours kAdValidity{4};
  static constexpr float kMediationRelease = 1.0f;  // s after an AdsManager ad closed
  static constexpr float kResumeDelay = 0.2f;       // s after coming back
  static constexpr const char* kSessionKey = "open_session";

  AdsAppOpenAds() = default;
  AdsAppOpenAds(const AdsAppOpenAds& o);

  // Scene content (filled from the settings "ads.app_open.*").
  bool IsOff = false;        // launches still count; no ad is loaded or shown
  int CappingTime = 0;       // seconds of hold-off after an app-open ad was displayed
  std::string AdUnitId;

  /// Told when an app-open ad is shown, closed or fails to show.
  std::function<void(OpenAdsStatus)> OpenAdsShowCallback;
  /// The UTC clock of the 4-hour validity (tests move it).
  static inline std::function<Clock::time_point()> UtcNow = [] { return Clock::now(); };

  /// Adds 1 to "open_session".
  static void NextSession();
  /// "open_session" > 1: a launch after the first.
  static bool IsCanOpen();
  /// Loads an ad and shows it when loaded if IsCanOpen.
  void RequestAndShow();
  /// Loads an ad unless one is available.
  void RequestAndLoadAppOpenAd();
  /// Shows the held ad if it is valid and no other full-screen ad is (or just was) up.
  void ShowAdIfAvailable();

  bool HasAd() const { return static_cast<bool>(ad); }
  bool IsShowingAd() const { return isShowingAd; }
  bool IsMediationAdShowing() const { return _isMediationAdShowing; }
  bool IsCapping() const { return _isCapping; }

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool IsAdAvailable() const;
  void Load(bool showWhenLoaded);
  void DropAd();
  void TraceAd(const char* what) const;
  eng::Routine ReleaseRoutine();
  eng::Routine CappingRoutine();
  eng::Routine ShowRoutine();

  std::shared_ptr<eng::sdk::AppOpenAd> ad;
  Clock::time_point loadTime{};
  bool isShowingAd = false;
  bool _isMediationAdShowing = false;
  bool _isCapping = false;
  int _adsShowToken = 0;
  eng::RoutineHandle _release, _show;
};

}  // namespace game
