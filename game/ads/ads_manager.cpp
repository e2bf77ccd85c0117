#include "game/ads/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/secret_mask.h"
#include "game/analytics/attribution_manager.h"
#include "game/analytics/game_analytic.h"

namespace game {

namespace net = eng::sdk::AdNetwork;

namespace {
constexpr float kInterRetrySeconds = 5;
constexpr float kRewardRetrySeconds = 6;
constexpr float kInterRoutineSeconds = 8;
constexpr const char* kInter = "interstitial";
constexpr const char* kRewarded = "rewarded";

/// Subscribes `fn` to `list` and returns how to undo it.
template <class List, class Fn>
std::function<void()> Subscribe(List& list, Fn fn) {
  int token = list.Add(std::move(fn));
  return [&list, token] { list.Remove(token); };
}
}  // namespace

AdsManager::AdsManager(const AdsManager& o)
    : SingletonGame(o),
      IsOff(o.IsOff),
      AdRewardId(o.AdRewardId),
      AdInterId(o.AdInterId),
      AdBannerId(o.AdBannerId),
      SdkKey(o.SdkKey),
      PlatformName(o.PlatformName) {}

void AdsManager::TraceAd(const char* format, const char* what) const {
  eng::Trace::Emit("ad", {{"format", format}, {"what", what}, {"reward_id", _id}});
}

// --- Start-up ----------------------------------------------------------------------------

void AdsManager::OnEnable() {
  if (IsOff || _isStarted) return;
  _isStarted = true;
  eng::Handle<AdsManager> self(this);
  _unsubscribe.push_back(Subscribe(net::OnSdkInitialized(), [self] {
    if (AdsManager* m = self.Get()) m->OnSdkInitialized();
  }));
  net::SetSdkKey(SdkKey);
  net::InitializeSdk();
}

void AdsManager::OnDestroy() {
  for (auto& undo : _unsubscribe) undo();
  _unsubscribe.clear();
}

void AdsManager::OnSdkInitialized() {
  // Once per manager: a later scene's manager initialises the SDK again.
  for (auto& undo : _unsubscribe) undo();
  _unsubscribe.clear();
  SetupRewarded();
  SetupInters();
  SetupBanner();
  ShowBanner();
  SetupRevenue();
}

// --- Rewarded videos ---------------------------------------------------------------------

void AdsManager::SetupRewarded() {
  auto& cb = net::Rewarded();
  eng::Handle<AdsManager> self(this);
  auto on = [self](void (AdsManager::*handler)()) {
    return [self, handler](auto&&...) {
      if (AdsManager* m = self.Get()) (m->*handler)();
    };
  };
  _unsubscribe.push_back(Subscribe(cb.Loaded, [self](auto&&...) {
    if (AdsManager* m = self.Get()) {
      m->TraceAd(kRewarded, "loaded");
      AttributionManager::SendEvent("af_rewarded_api_called");
    }
  }));
  _unsubscribe.push_back(Subscribe(cb.LoadFailed, [self](const std::string&, const eng::sdk::AdError& e) {
    if (AdsManager* m = self.Get()) {
      eng::Trace::Emit("ad", {{"format", kRewarded}, {"what", "failed"}, {"stage", "load"},
                              {"reward_id", m->_id}, {"error", e.message}});
      m->CheckLoadReward();
    }
  }));
  _unsubscribe.push_back(Subscribe(cb.Displayed, on(&AdsManager::OnRewardedDisplayed)));
  _unsubscribe.push_back(Subscribe(cb.DisplayFailed, on(&AdsManager::OnRewardedDisplayFailed)));
  _unsubscribe.push_back(Subscribe(cb.RewardReceived, on(&AdsManager::OnRewardedReward)));
  _unsubscribe.push_back(Subscribe(cb.Hidden, on(&AdsManager::OnRewardedHidden)));
  TraceAd(kRewarded, "load");
  net::LoadRewardedAd(AdRewardId);
}

void AdsManager::CheckLoadReward() {
  if (IsVideoAvailable()) return;
  CancelInvoke("CheckLoadReward");
  eng::Handle<AdsManager> self(this);
  InvokeRepeating("CheckLoadReward", [self] {
    if (AdsManager* m = self.Get()) m->CheckLoadReward();
  }, kRewardRetrySeconds, kRewardRetrySeconds);
  TraceAd(kRewarded, "load");
  net::LoadRewardedAd(AdRewardId);
}

void AdsManager::OnRewardedDisplayed() {
  TraceAd(kRewarded, "shown");
  GameAnalytic::RewardAds();
  AttributionManager::SendEvent("af_rewarded_ad_displayed");
  AdsShowCallback.Call(true);
  _isAdsShowing = true;
}

void AdsManager::OnRewardedDisplayFailed() {
  eng::Trace::Emit("ad", {{"format", kRewarded}, {"what", "failed"}, {"stage", "show"}, {"reward_id", _id}});
  if (RewardFailedCallback) RewardFailedCallback(_id);
  TraceAd(kRewarded, "load");
  net::LoadRewardedAd(AdRewardId);
}

void AdsManager::OnRewardedReward() {
  TraceAd(kRewarded, "reward");
  GameAnalytic::WatchAds(_id);
  if (RewardCallback) RewardCallback(_id);
}

void AdsManager::OnRewardedHidden() {
  TraceAd(kRewarded, "closed");
  TraceAd(kRewarded, "load");
  net::LoadRewardedAd(AdRewardId);
  AdsShowCallback.Call(false);
  _isAdsShowing = false;
}

void AdsManager::ShowRewardVideo(int id, RewardFn success) {
  eng::Trace::Emit("ad", {{"format", kRewarded}, {"what", "request"}, {"reward_id", id}});
  if (!IsVideoAvailable()) {
    ShowInterReward(id, std::move(success));
    return;
  }
  _id = id;
  RewardCallback = std::move(success);
  TraceAd(kRewarded, "show");
  net::ShowRewardedAd(AdRewardId);
  AttributionManager::SendEvent("af_rewarded_ad_eligible");
}

void AdsManager::ShowInterReward(int id, RewardFn success) {
  _id = id;
  _isInterReward = true;
  RewardCallback = std::move(success);
  // With no interstitial ready either, the player gets nothing and no callback.
  if (!IsInterAvailable()) return;
  TraceAd(kInter, "show");
  net::ShowInterstitial(AdInterId);
  AttributionManager::SendEvent("af_inters_ad_eligible");
}

bool AdsManager::IsVideoAvailable() const { return net::IsRewardedAdReady(AdRewardId); }

// --- Interstitials -----------------------------------------------------------------------

void AdsManager::SetupInters() {
  auto& cb = net::Interstitial();
  eng::Handle<AdsManager> self(this);
  auto on = [self](void (AdsManager::*handler)()) {
    return [self, handler](auto&&...) {
      if (AdsManager* m = self.Get()) (m->*handler)();
    };
  };
  _unsubscribe.push_back(Subscribe(cb.Loaded, on(&AdsManager::OnInterLoaded)));
  _unsubscribe.push_back(Subscribe(cb.LoadFailed, [self](const std::string&, const eng::sdk::AdError& e) {
    if (AdsManager* m = self.Get()) {
      eng::Trace::Emit("ad", {{"format", kInter}, {"what", "failed"}, {"stage", "load"},
                              {"reward_id", m->_id}, {"error", e.message}});
      m->CheckLoadInters();
    }
  }));
  _unsubscribe.push_back(Subscribe(cb.Displayed, on(&AdsManager::OnInterDisplayed)));
  _unsubscribe.push_back(Subscribe(cb.DisplayFailed, [self](auto&&...) {
    if (AdsManager* m = self.Get()) {
      eng::Trace::Emit("ad", {{"format", kInter}, {"what", "failed"}, {"stage", "show"}, {"reward_id", m->_id}});
      m->CheckLoadInters();
    }
  }));
  _unsubscribe.push_back(Subscribe(cb.Hidden, on(&AdsManager::OnInterHidden)));
  CheckLoadInters();
  StartRoutine(InterRoutine());
}

eng::Routine AdsManager::InterRoutine() {
  for (;;) {
    co_await eng::Wait(kInterRoutineSeconds);
    CheckLoadInters();
  }
}

void AdsManager::CheckLoadInters() {
  if (IsInterAvailable()) return;
  CancelInvoke("CheckLoadInters");
  eng::Handle<AdsManager> self(this);
  InvokeRepeating("CheckLoadInters", [self] {
    if (AdsManager* m = self.Get()) m->CheckLoadInters();
  }, kInterRetrySeconds, kInterRetrySeconds);
  TraceAd(kInter, "load");
  net::LoadInterstitial(AdInterId);
}

void AdsManager::OnInterLoaded() {
  TraceAd(kInter, "loaded");
  AttributionManager::SendEvent("af_inters_api_called");
}

void AdsManager::OnInterDisplayed() {
  TraceAd(kInter, "shown");
  GameAnalytic::InterAds();
  CheckLoadInters();  // the next one loads while this one is on screen
  AttributionManager::SendEvent("af_inters_displayed");
  AdsShowCallback.Call(true);
  AdsInterShowCallback.Call(true);
  _isAdsShowing = true;
}

void AdsManager::OnInterHidden() {
  TraceAd(kInter, "closed");
  if (_isInterReward) {
    TraceAd(kInter, "reward");
    if (RewardCallback) RewardCallback(_id);
    GameAnalytic::InterRewardAds();
  }
  GameAnalytic::InterAds();
  CheckLoadInters();
  AdsShowCallback.Call(false);
  AdsInterShowCallback.Call(false);
  _isAdsShowing = false;
}

void AdsManager::ShowInter() {
  _id = 0;
  _isInterReward = false;
  TraceAd(kInter, "request");
  if (!IsInterAvailable()) {
    CheckLoadInters();
    return;
  }
  TraceAd(kInter, "show");
  net::ShowInterstitial(AdInterId);
  AttributionManager::SendEvent("af_inters_ad_eligible");
}

void AdsManager::ShowInterOpenAds(bool) {
  TraceAd(kInter, "request");
  if (!IsInterAvailable()) {
    CheckLoadInters();
    return;
  }
  TraceAd(kInter, "show");
  net::ShowInterstitial(AdInterId, "AppOpenAds");
  AttributionManager::SendEvent("af_inters_ad_eligible");
}

bool AdsManager::IsInterAvailable() const { return net::IsInterstitialReady(AdInterId); }

// --- Banner ------------------------------------------------------------------------------

void AdsManager::SetupBanner() {
  auto& cb = net::Banner();
  _unsubscribe.push_back(Subscribe(cb.Loaded, [](auto&&...) { eng::Log::Info("Banner ad loaded"); }));
  _unsubscribe.push_back(Subscribe(cb.Clicked, [](auto&&...) { eng::Log::Info("Banner ad clicked"); }));
  net::CreateBanner(AdBannerId, eng::sdk::BannerPosition::BottomCenter);
  net::SetBannerBackgroundColor(AdBannerId, eng::Vector4(0, 0, 0, 0));
}

void AdsManager::ShowBanner() { net::ShowBanner(AdBannerId); }

void AdsManager::DestroyBanner() { net::HideBanner(AdBannerId); }

// --- Revenue -----------------------------------------------------------------------------

void AdsManager::SetupRevenue() {
  eng::Handle<AdsManager> self(this);
  auto handler = [self](const std::string& unit, const eng::sdk::AdInfo& info) {
    if (AdsManager* m = self.Get()) m->OnAdRevenuePaid(unit, info);
  };
  for (eng::sdk::AdCallbacks* cb : {&net::Interstitial(), &net::Rewarded(), &net::Banner(), &net::MRec()})
    _unsubscribe.push_back(Subscribe(cb->RevenuePaid, handler));
}

void AdsManager::OnAdRevenuePaid(const std::string& adUnitId, const eng::sdk::AdInfo& info) {
  GameAnalytic::AdRevenue(PlatformName, info.networkName, eng::sdk::MaskSecret(adUnitId),
                          info.format, info.revenue);
}

}  // namespace game
