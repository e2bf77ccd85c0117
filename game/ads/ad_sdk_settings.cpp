/*
 * Reads the run's settings into option structs for three SDKs and into the fields of two ad
 * components. Configure begins each struct with its own defaults, passes them as fallbacks, and
 * hands the finished struct over in one call. Ranged SDK numbers go through Clamped, which warns
 * and corrects instead of failing.
 */
#include "game/ads/ad_sdk_settings.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/app_open_sdk.h"
#include "engine/sdk/attribution_sdk.h"
#include "game/ads/ads_app_open_ads.h"
#include "game/ads/ads_manager.h"
#include "game/framework/game_settings.h"

namespace game {

namespace {

constexpr double kLongest = 3600;  // seconds: no SDK delay or countdown is longer

// Reads the raw settings tree so that a wrong type can be told from a missing key: a missing key
// yields `def` silently, a non-number yields it with a warning. The range check then applies to
// `def` as well.
double Clamped(const char* key, double def, double lo, double hi) {
  double v = def;
  const auto& raw = GameSettings::Raw();
  std::string pointer = "/";
  // Builds a JSON pointer: "ad_network.revenue_usd.banner" becomes
  // "/ad_network/revenue_usd/banner".
  for (const char* c = key; *c; ++c) pointer += *c == '.' ? '/' : *c;
  // The contains test must come first, because `raw` is const and [] cannot add a missing key to
  // it.
  if (auto p = nlohmann::ordered_json::json_pointer(pointer); raw.contains(p)) {
    if (raw[p].is_number()) {
      v = raw[p].get<double>();
    } else {
      eng::Log::Warning(std::string("settings: ") + key + " must be a number; using " + std::to_string(def));
    }
  }
  if (v >= lo && v <= hi) return v;
  // A fill rate of 1.5 with bounds 0..1 becomes 1, and -0.2 becomes 0.
  double fixed = std::clamp(v, lo, hi);
  eng::Log::Warning(std::string("settings: ") + key + " = " + std::to_string(v) + " is outside " +
                    std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(fixed));
  return fixed;
}

float Seconds(const char* key, float def) { return static_cast<float>(Clamped(key, def, 0, kLongest)); }

}  // namespace

void AdSdkSettings::Configure() {
  eng::sdk::AdNetworkSettings n;
  n.initSeconds = Seconds("ad_network.init_seconds", n.initSeconds);
  n.loadSeconds = Seconds("ad_network.load_seconds", n.loadSeconds);
  n.fillRate = Clamped("ad_network.fill_rate", n.fillRate, 0.0, 1.0);
  n.displayFailRate = Clamped("ad_network.display_fail_rate", n.displayFailRate, 0.0, 1.0);
  n.countdownSeconds = Seconds("ad_network.countdown_seconds", n.countdownSeconds);
  n.closeAfterCountdown = GameSettings::GetBool("ad_network.close_after_countdown", n.closeAfterCountdown);
  // The seed passes through int and back, so a negative setting wraps to a large unsigned value.
  n.seed = static_cast<unsigned>(GameSettings::GetInt("ad_network.seed", static_cast<int>(n.seed)));
  n.networkName = GameSettings::GetString("ad_network.network_name", n.networkName);
  n.interstitialRevenue = Clamped("ad_network.revenue_usd.interstitial", n.interstitialRevenue, 0.0, 1000.0);
  n.rewardedRevenue = Clamped("ad_network.revenue_usd.rewarded", n.rewardedRevenue, 0.0, 1000.0);
  n.bannerRevenue = Clamped("ad_network.revenue_usd.banner", n.bannerRevenue, 0.0, 1000.0);
  eng::sdk::AdNetwork::Configure(n);

  eng::sdk::AppOpenSdkSettings a;
  a.loadSeconds = Seconds("app_open_sdk.load_seconds", a.loadSeconds);
  a.fillRate = Clamped("app_open_sdk.fill_rate", a.fillRate, 0.0, 1.0);
  a.presentFailRate = Clamped("app_open_sdk.present_fail_rate", a.presentFailRate, 0.0, 1.0);
  a.countdownSeconds = Seconds("app_open_sdk.countdown_seconds", a.countdownSeconds);
  a.closeAfterCountdown = GameSettings::GetBool("app_open_sdk.close_after_countdown", a.closeAfterCountdown);
  a.seed = static_cast<unsigned>(GameSettings::GetInt("app_open_sdk.seed", static_cast<int>(a.seed)));
  a.revenue = Clamped("app_open_sdk.revenue_usd", a.revenue, 0.0, 1000.0);
  eng::sdk::AppOpenSdk::Configure(a);

  eng::sdk::AttributionSdkSettings t;
  t.failSends = GameSettings::GetBool("attribution.fail_sends", t.failSends);
  eng::sdk::AttributionSdk::Configure(t);
}

void AdSdkSettings::Fill(AdsManager& m) {
  m.IsOff = GameSettings::GetBool("ads.off", false);
  m.SdkKey = GameSettings::GetString("ads.sdk_key");
  m.PlatformName = GameSettings::GetString("ads.platform_name");
  m.AdRewardId = GameSettings::GetString("ads.rewarded_unit");
  m.AdInterId = GameSettings::GetString("ads.interstitial_unit");
  m.AdBannerId = GameSettings::GetString("ads.banner_unit");
}

// Has to run before the component's Start, which reads IsOff and then uses AdUnitId for the launch
// load.
void AdSdkSettings::Fill(AdsAppOpenAds& a) {
  a.IsOff = GameSettings::GetBool("ads.app_open.off", false);
  // A negative setting becomes 0 without a warning, unlike the SDK numbers above.
  a.CappingTime = std::max(0, GameSettings::GetInt("ads.app_open.capping_seconds", 30));
  a.AdUnitId = GameSettings::GetString("ads.app_open.unit");
}

}  // namespace game
