// The ad settings of a run: how the SDK stand-ins behave ("ad_network", "app_open_sdk",
// "attribution") and the keys and ad unit ids the scenes give the ad components ("ads").
#pragma once

namespace game {

class AdsManager;
class AdsAppOpenAds;

class AdSdkSettings {
 public:
  /// Configures the mediation network, the app-open SDK and the attribution SDK. Values out
  /// of range are logged with their key and replaced by the nearest valid one.
  static void Configure();
  /// The manager's IsOff, SDK key, platform name and ad unit ids.
  static void Fill(AdsManager& manager);
  /// IsOff, CappingTime and the ad unit id of the app-open ads.
  static void Fill(AdsAppOpenAds& appOpen);
};

}  // namespace game
