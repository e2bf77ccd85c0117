// The ad mediation SDK stand-in: a local network that behaves like a real mediation SDK in
// test mode. Initialisation completes asynchronously; loads take `loadSeconds` and fill with
// probability `fillRate` (a seeded draw, so runs repeat); a shown interstitial or rewarded ad
// is an AdCard over the game; every callback arrives on the main thread in a later frame, in
// the order a real SDK gives them:
//   load:        Loaded | LoadFailed
//   show:        Displayed, RevenuePaid ... [RewardReceived] Hidden | DisplayFailed
// A rewarded ad grants RewardReceived only when its countdown ran to the end. Keys and ad unit
// ids reach the log only masked.
#pragma once

#include <functional>
#include <string>

#include "engine/core/callback_list.h"
#include "engine/math/math.h"

namespace eng::sdk {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec };
/// The format as the SDK reports it: "INTER", "REWARDED", "BANNER", "MREC".
const char* AdFormatLabel(AdFormat format);

/// What the SDK tells about an ad.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string format;     // AdFormatLabel
  std::string placement;  // as given to Show, may be empty
  double revenue = 0;     // US dollars, for RevenuePaid
};

struct AdError {
  int code = 0;  // kNoFill, kNotReady, kNotInitialized, kDisplayFailed
  std::string message;
};
inline constexpr int kNoFill = 204, kNotReady = -24, kNotInitialized = -5601, kDisplayFailed = -23;

/// How the network behaves; the game fills it from its settings.
struct AdNetworkSettings {
  float initSeconds = 0.5f;        // until the initialisation-complete callback
  float loadSeconds = 1;           // from a load request to Loaded / LoadFailed
  double fillRate = 1;             // 0..1, chance a load succeeds
  double displayFailRate = 0;      // 0..1, chance a show of a ready ad fails
  float countdownSeconds = 5;      // an ad counts as watched after this
  bool closeAfterCountdown = true; // the card closes itself when watched
  unsigned seed = 1;               // of the fill and display draws
  std::string networkName = "Local Test Network";
  double interstitialRevenue = 0.004;  // US dollars per impression
  double rewardedRevenue = 0.012;
  double bannerRevenue = 0.0004;
  size_t sdkKeyLength = 86;        // keys of another length are refused at initialisation
};

/// The callbacks of one ad format; handlers run on the main thread.
struct AdCallbacks {
  CallbackList<std::string, AdInfo> Loaded;
  CallbackList<std::string, AdError> LoadFailed;
  CallbackList<std::string, AdInfo> Displayed;
  CallbackList<std::string, AdError, AdInfo> DisplayFailed;
  CallbackList<std::string, AdInfo> Clicked;
  CallbackList<std::string, AdInfo> Hidden;
  CallbackList<std::string, AdInfo> RevenuePaid;
  CallbackList<std::string, AdInfo> RewardReceived;  // rewarded ads only
  CallbackList<std::string, AdInfo> Expanded;        // banners only
  CallbackList<std::string, AdInfo> Collapsed;       // banners only
};

enum class BannerPosition { BottomCenter, TopCenter };

namespace AdNetwork {
/// Replaces the behaviour settings (ads already loaded stay loaded).
void Configure(const AdNetworkSettings& settings);
const AdNetworkSettings& Settings();

void SetSdkKey(const std::string& key);
/// Called (in a later frame) each time an initialisation completes.
CallbackList<>& OnSdkInitialized();
/// Starts initialisation; a key that is not `sdkKeyLength` long is refused with an error in
/// the log, and the SDK then never initialises (no ads this run).
void InitializeSdk();
bool IsInitialized();

AdCallbacks& Interstitial();
AdCallbacks& Rewarded();
AdCallbacks& Banner();
AdCallbacks& MRec();

/// Starts loading unless one is loading or ready for that unit.
void LoadInterstitial(const std::string& adUnitId);
bool IsInterstitialReady(const std::string& adUnitId);
/// Shows the ready ad (DisplayFailed when none is ready).
void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "");
void LoadRewardedAd(const std::string& adUnitId);
bool IsRewardedAdReady(const std::string& adUnitId);
void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "");

/// Creates (or keeps) the banner of a unit, hidden, and starts loading it. One banner at a
/// time: creating another unit's banner replaces the old one.
void CreateBanner(const std::string& adUnitId, BannerPosition position);
void SetBannerBackgroundColor(const std::string& adUnitId, Vector4 rgba);
void ShowBanner(const std::string& adUnitId);
void HideBanner(const std::string& adUnitId);
bool IsBannerShowing(const std::string& adUnitId);
/// The banner's content size in the interface's reference units (1920x1080 canvas).
Vector2 BannerSize();

/// Forgets everything: not initialised, nothing loaded, no banner, no subscribers (tests).
void Reset();
}  // namespace AdNetwork

}  // namespace eng::sdk
