/*
 * Holds one app-open ad and decides when it may go on screen. Start counts the launch, requests an
 * ad to show on arrival and listens for the AdsManager's ads; a return to the game tries the held
 * ad after a short delay. Both paths meet in ShowAdIfAvailable, and an ad that closed or failed to
 * present is dropped and replaced by a new load.
 */
#include "game/ads/ads_app_open_ads.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/sdk/app_open_sdk.h"
#include "engine/store/key_value_store.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/game_analytic.h"

namespace game {

using eng::sdk::AppOpenAd;

// Copies the scene content only. The held ad, flags, subscription token and OpenAdsShowCallback
// start empty, so a copy neither shares the ad nor removes the original's subscription.
AdsAppOpenAds::AdsAppOpenAds(const AdsAppOpenAds& o)
    : SingletonGame(o), IsOff(o.IsOff), CappingTime(o.CappingTime), AdUnitId(o.AdUnitId) {}

void AdsAppOpenAds::TraceAd(const char* what) const {
  eng::Trace::Emit("ad", {{"format", "app_open"}, {"what", what}, {"reward_id", 0}});
}

void AdsAppOpenAds::NextSession() {
  auto& store = eng::KeyValueStore::Main();
  store.SetInt(kSessionKey, store.GetInt(kSessionKey, 0) + 1);
}

bool AdsAppOpenAds::IsCanOpen() { return eng::KeyValueStore::Main().GetInt(kSessionKey, 0) > 1; }

bool AdsAppOpenAds::IsAdAvailable() const {
  // The limit is strict: an ad that arrived at 10:00 is refused from 14:00 on.
  return ad && UtcNow() - loadTime < kAdValidity;
}

void AdsAppOpenAds::Start() {
  // Counted before the IsOff test and before the load, so IsCanOpen already includes this launch:
  // the first stores 1 and fails "> 1", the second stores 2 and passes.
  NextSession();
  if (IsOff) return;
  RequestAndShow();
  eng::Handle<AdsAppOpenAds> self(this);
  _adsShowToken = AdsManager::AdsShowCallback.Add([self](bool showing) {
    AdsAppOpenAds* me = self.Get();
    if (!me) return;
    if (showing) {
      me->_isMediationAdShowing = true;
      return;
    }
    // A repeated close signal restarts the wait, so the hold counts from the latest close.
    me->StopRoutine(me->_release);
    me->_release = me->StartRoutine(me->ReleaseRoutine());
  });
}

void AdsAppOpenAds::OnDestroy() {
  // Token 0 means no subscription, as when IsOff made Start return early.
  if (_adsShowToken) AdsManager::AdsShowCallback.Remove(_adsShowToken);
  _adsShowToken = 0;
  DropAd();
}

eng::Routine AdsAppOpenAds::ReleaseRoutine() {
  co_await eng::Wait(kMediationRelease);
  _isMediationAdShowing = false;
}

void AdsAppOpenAds::RequestAndShow() { Load(true); }

void AdsAppOpenAds::RequestAndLoadAppOpenAd() {
  if (IsAdAvailable()) return;
  Load(false);
}

void AdsAppOpenAds::Load(bool showWhenLoaded) {
  TraceAd("load");
  eng::Handle<AdsAppOpenAds> self(this);
  AppOpenAd::Load(AdUnitId, eng::sdk::ScreenOrientation::Portrait, eng::sdk::AdRequest{},
                  [self, showWhenLoaded](std::shared_ptr<AppOpenAd> loaded, const std::string& error) {
                    // The answer can come after the component is gone; the handle then yields null
                    // and the result is ignored.
                    AdsAppOpenAds* me = self.Get();
                    if (!me) return;
                    if (!loaded) {
                      eng::Trace::Emit("ad", {{"format", "app_open"}, {"what", "failed"},
                                              {"stage", "load"}, {"reward_id", 0}, {"error", error}});
                      eng::Log::Info("Failed to load the ad. (reason: " + error + ")");
                      return;
                    }
                    // The old ad is destroyed before its replacement is stored. The validity time
                    // runs from this arrival, not from the request.
                    me->DropAd();
                    me->ad = std::move(loaded);
                    me->loadTime = UtcNow();
                    me->TraceAd("loaded");
                    // On the first launch the ad is kept rather than shown, ready for a later
                    // return to the game.
                    if (showWhenLoaded && IsCanOpen()) me->ShowAdIfAvailable();
                  });
}

void AdsAppOpenAds::DropAd() {
  if (!ad) return;
  ad->Destroy();
  ad.reset();
}

void AdsAppOpenAds::ShowAdIfAvailable() {
  // The capping flag is not tested here but in OnApplicationPause, so a direct call can show an ad
  // during the hold-off.
  if (IsOff || !IsAdAvailable() || isShowingAd || _isMediationAdShowing) return;
  eng::Handle<AdsAppOpenAds> self(this);
  // Wraps a handler so that each event looks the component up again through the handle. The
  // generic arguments serve both the events without data and the failure event with its error
  // text.
  auto with = [self](auto fn) {
    return [self, fn](auto&&... args) {
      if (AdsAppOpenAds* me = self.Get()) fn(*me, args...);
    };
  };
  ad->OnAdFullScreenContentOpened = with([](AdsAppOpenAds& me) {
    eng::Log::Info("Displayed app open ad");
    me.TraceAd("shown");
    me.isShowingAd = true;
    if (me.OpenAdsShowCallback) me.OpenAdsShowCallback(OpenAdsStatus::Show);
    // The hold-off counts from display, not from closing. An ad shown while it is running does not
    // extend it.
    if (!me._isCapping) {
      me._isCapping = true;
      me.StartRoutine(me.CappingRoutine());
    }
    GameAnalytic::OpenAds();
  });
  ad->OnAdFullScreenContentClosed = with([](AdsAppOpenAds& me) {
    eng::Log::Info("Closed app open ad");
    me.TraceAd("closed");
    me.isShowingAd = false;
    // The drop must precede the new request, which returns at once while a valid ad is still held.
    me.DropAd();
    me.RequestAndLoadAppOpenAd();
    if (me.OpenAdsShowCallback) me.OpenAdsShowCallback(OpenAdsStatus::Close);
  });
  ad->OnAdFullScreenContentFailed = with([](AdsAppOpenAds& me, const std::string& error) {
    eng::Log::Info("Failed to present the ad (reason: " + error + ")");
    eng::Trace::Emit("ad", {{"format", "app_open"}, {"what", "failed"}, {"stage", "show"},
                            {"reward_id", 0}, {"error", error}});
    me.isShowingAd = false;
    me.DropAd();
    me.RequestAndLoadAppOpenAd();
    if (me.OpenAdsShowCallback) me.OpenAdsShowCallback(OpenAdsStatus::Failed);
  });
  ad->OnAdImpressionRecorded = [] { eng::Log::Info("Recorded ad impression"); };
  ad->OnAdPaid = [](const std::string& currency, std::int64_t micros) {
    eng::Log::Info("Received paid event. (currency: " + currency +
                   ", value: " + std::to_string(micros));
  };
  TraceAd("show");
  ad->Show();
}

eng::Routine AdsAppOpenAds::CappingRoutine() {
  co_await eng::Wait(static_cast<float>(CappingTime));
  _isCapping = false;
}

void AdsAppOpenAds::OnApplicationPause(bool paused) {
  if (paused || _isCapping) return;
  // Several quick returns leave only the newest delay running.
  StopRoutine(_show);
  _show = StartRoutine(ShowRoutine());
}

eng::Routine AdsAppOpenAds::ShowRoutine() {
  co_await eng::Wait(kResumeDelay);
  ShowAdIfAvailable();
}

}  // namespace game
