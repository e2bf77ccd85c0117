/*
 * Plays interstitials, rewarded videos and the banner through AdsManager on the local ad network
 * and checks what reaches the trace, the log and the reward callbacks. A test first changes
 * settings, then calls StartManager, which configures the SDKs from them, so a later change would
 * miss the set-up. It then runs engine time until ads are loaded, asks for one, and runs on until
 * the card has closed. Order matters as much as content, so most checks compare whole lists of
 * event names.
 */
#include <cmath>

#include "engine/core/log.h"
#include "engine/sdk/ad_card.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/secret_mask.h"
#include "game/ads/ads_reward_id.h"
#include "tests/game/ads/ads_fixture.h"

namespace test {
namespace {

using game::AdsRewardID;
using Strings = std::vector<std::string>;

constexpr float kReady = 2;       // init 0.5 s + load 1 s, with a margin
constexpr float kWatched = 5.2f;  // the default countdown, then the card closes itself

// Two loads give two af_inters_api_called events. The second load starts once the ad is shown and
// takes 1 s, while the card stays for about 5 s, so "loaded" comes before "closed".
TEST_F(AdsTest, AnInterstitialSendsItsThreeAttributionEventsInOrder) {
  StartManager();
  Run(kReady);
  Ads()->ShowInter();
  Run(kWatched);
  EXPECT_EQ(Names("attribution", "af_inters"),
            (Strings{"af_inters_api_called", "af_inters_ad_eligible", "af_inters_displayed",
                     "af_inters_api_called"}))
      << "the next one loads while this one is on screen";
  EXPECT_EQ(Ad("interstitial"), (Strings{"load", "loaded", "request", "show", "shown", "load", "loaded", "closed"}));
  for (auto& e : trace.OfType("attribution")) EXPECT_EQ(e["values"]["af_currency"], "USD");
}

TEST_F(AdsTest, ARewardedVideoClosedEarlyCallsShowAndHideButNeverSuccess) {
  // With this off the card stays up until it is closed by hand, so the click on the skip button is
  // what ends it.
  Set("ad_network.close_after_countdown", false);
  StartManager();
  Run(kReady);
  Strings shows;
  game::AdsManager::AdsShowCallback.Add([&](bool on) { shows.push_back(on ? "show" : "hide"); });
  int granted = 0;
  Ads()->ShowRewardVideo(AdsRewardID::X3Gold, [&](int) { ++granted; });
  // One second is well inside the countdown, so the reward is not yet earned when the button is
  // clicked.
  Run(1);
  EXPECT_TRUE(Ads()->IsAdsShowing());
  ASSERT_TRUE(Click("ButtonSkipAd"));
  Frames(2);
  EXPECT_EQ(shows, (Strings{"show", "hide"}));
  EXPECT_EQ(granted, 0);
  EXPECT_FALSE(Ads()->IsAdsShowing());
  EXPECT_EQ(CountAd("rewarded", "reward"), 0);
  EXPECT_EQ(CountAd("rewarded", "closed"), 1);
  EXPECT_EQ(Names("analytics", "i_reward_success"), Strings{});
}

// The id passes through unchanged: BuyCar is 100, so 107 goes in and comes out in both the
// callback and the AdsSuccess parameter.
TEST_F(AdsTest, ARewardedVideoWatchedToTheEndGrantsItsIdOnce) {
  StartManager();
  Run(kReady);
  Strings got;
  const int id = AdsRewardID::BuyCar + 7;
  Ads()->ShowRewardVideo(id, [&](int i) { got.push_back(std::to_string(i)); });
  Run(kWatched);
  EXPECT_EQ(got, Strings{"107"});
  auto success = trace.OfType("analytics");
  std::erase_if(success, [](auto& e) { return e["name"].AsString() != "i_reward_success"; });
  ASSERT_EQ(success.size(), 1u);
  EXPECT_EQ(success[0]["params"]["AdsSuccess"], id);
  EXPECT_EQ(Names("attribution", "af_rewarded_ad"),
            (Strings{"af_rewarded_ad_eligible", "af_rewarded_ad_displayed"}));
  // Unlike the interstitial, the next rewarded video is asked for after the close, not while the
  // card is up.
  EXPECT_EQ(Ad("rewarded"), (Strings{"load", "loaded", "request", "show", "shown", "reward", "closed", "load"}));
}

// The first video closes about 5 s into the 5.2 s run and its successor needs 1 s to load, so the
// second request finds no video but an interstitial loaded since set-up.
TEST_F(AdsTest, AReadyInterstitialStandsInForAMissingRewardedVideo) {
  StartManager();
  Run(kReady);
  Ads()->ShowRewardVideo(AdsRewardID::X3Gold, [](int) {});
  Run(kWatched);
  // The rewarded video is used up and loading again; the interstitial is ready.
  ASSERT_FALSE(Ads()->IsVideoAvailable());
  ASSERT_TRUE(Ads()->IsInterAvailable());
  trace.Clear();
  Strings got;
  Ads()->ShowRewardVideo(AdsRewardID::Revive, [&](int i) { got.push_back(std::to_string(i)); });
  EXPECT_TRUE(Ads()->IsInterReward());
  Run(kWatched);
  EXPECT_EQ(got, Strings{"2"});
  EXPECT_EQ(Names("analytics", "i_inter"), (Strings{"i_inter", "i_inter_reward", "i_inter"}));
  EXPECT_EQ(Names("attribution", "af_rewarded_ad"), Strings{}) << "interstitial events only";
  // The prefix stops at "af_inters_ad" to leave out af_inters_api_called, which loading the next
  // interstitial also sends.
  EXPECT_EQ(Names("attribution", "af_inters_ad"), (Strings{"af_inters_ad_eligible"}));
  EXPECT_EQ(Names("attribution", "af_inters_displayed"), (Strings{"af_inters_displayed"}));
}

TEST_F(AdsTest, WithNothingReadyNoRewardComesAndALaterInterstitialGrantsNothing) {
  StartManager();
  int granted = 0;
  Ads()->ShowRewardVideo(AdsRewardID::X3Gold, [&](int) { ++granted; });
  Frames(1);
  EXPECT_FALSE(eng::sdk::AdCard::Current()) << "nothing shows";
  EXPECT_TRUE(Ads()->IsInterReward());
  Run(kReady);
  Ads()->ShowInter();
  EXPECT_FALSE(Ads()->IsInterReward()) << "ShowInter clears the stand-in";
  Run(kWatched);
  EXPECT_EQ(CountAd("interstitial", "closed"), 1);
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(Names("analytics", "i_inter_reward"), Strings{});
}

// The manager still exists with ads off, so callers need no check of their own. ShowInter leaves a
// request and a load in the trace, but no "loaded" follows because the network was never set up.
TEST_F(AdsTest, OffMeansNoSetUpAndRequestsOnlyAskForLoads) {
  Set("ads.off", true);
  StartManager();
  Run(kReady);
  EXPECT_FALSE(eng::sdk::AdNetwork::IsInitialized());
  EXPECT_FALSE(eng::GameObject::Find("AdBanner"));
  EXPECT_EQ(Ad("rewarded"), Strings{});
  Ads()->ShowInter();
  Ads()->ShowRewardVideo(1, [](int) { ADD_FAILURE() << "no reward without ads"; });
  Run(kReady);
  EXPECT_EQ(Ad("interstitial"), (Strings{"request", "load"}));
  EXPECT_FALSE(eng::sdk::AdCard::Current());
}

TEST_F(AdsTest, RetriesRunEveryFiveAndSixSecondsAndTheBackgroundCheckEveryEight) {
  Set("ad_network.load_seconds", 100.0);  // loads never answer, so only the timers ask
  StartManager();
  Run(1);
  // Starts the rewarded chain by hand at 1 s; its repeats follow 6 s apart, at 7 and 13 s.
  Ads()->CheckLoadReward();
  // The run ends at 17.6 s, before the next loads would be due at 18.5 s (interstitial) and 19 s
  // (rewarded).
  Run(16.6f);
  auto times = [&](const char* format) {
    Strings out;
    for (auto& e : trace.OfType("ad"))
      if (e["format"].AsString() == format && e["what"].AsString() == "load")
        out.push_back(std::to_string(static_cast<int>(std::lround(e["t"].AsFloat() * 2))));
    return out;
  };
  // Half seconds: set-up at 0.5 s, then 5 s after each check; the 8 s routine re-arms it.
  EXPECT_EQ(times("interstitial"), (Strings{"1", "11", "17", "27", "33"}));
  EXPECT_EQ(times("rewarded"), (Strings{"1", "2", "14", "26"}));
}

TEST_F(AdsTest, RevenueIsReportedTwiceWithSixParametersInUsDollars) {
  StartManager();
  Run(kReady);
  Ads()->ShowInter();
  Frames(2);
  std::vector<eng::Trace::Json> revenue;
  // The format test keeps out impressions of other kinds, such as the banner's, which would upset
  // the count of two.
  for (auto& e : trace.OfType("analytics"))
    if (e["name"].AsString().starts_with("ad_impression") && e["params"]["ad_format"] == "INTER")
      revenue.push_back(e);
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(revenue[0]["name"], "ad_impression_orv");
  EXPECT_EQ(revenue[1]["name"], "ad_impression");
  const auto& p = revenue[0]["params"];
  EXPECT_EQ(p["ad_platform"], game::GameSettings::GetString("ads.platform_name"));
  EXPECT_EQ(p["ad_source"], "Local Test Network");
  EXPECT_EQ(p["ad_unit_name"],
            eng::sdk::MaskSecret(game::GameSettings::GetString("ads.interstitial_unit")));
  EXPECT_EQ(p["value"], eng::sdk::AdNetworkSettings{}.interstitialRevenue);
  EXPECT_EQ(p["currency"], "USD");
  // The sixth parameter is ad_format, already matched by the filter above.
  EXPECT_EQ(p.Members().size(), 6u);
}

TEST_F(AdsTest, KeysAndUnitIdsNeverReachTheLogOrTheTraceInTheClear) {
  // Capturing starts before StartManager, so the lines written during set-up are searched too.
  eng::LogCapture log;
  StartManager();
  Run(kReady);
  Ads()->ShowRewardVideo(1, [](int) {});
  Run(kWatched);
  Ads()->ShowInter();
  Run(kWatched);
  // Without events the searches below would pass with nothing checked.
  ASSERT_GT(trace.Count("analytics"), 0);
  for (const char* key : {"ads.sdk_key", "ads.rewarded_unit", "ads.interstitial_unit", "ads.banner_unit"}) {
    const std::string secret = game::GameSettings::GetString(key);
    // An empty value would be found in every line, and a very short one could match by chance.
    ASSERT_GT(secret.size(), 4u) << key;
    for (auto& e : trace.Events()) EXPECT_EQ(e.Dump().find(secret), std::string::npos) << key << ": " << e.Dump();
    for (auto& l : log.Lines()) EXPECT_EQ(l.msg.find(secret), std::string::npos) << key << ": " << l.msg;
  }
}

// A refused event is not traced, so the attribution count stays 0 while the ad itself runs through
// to "closed".
TEST_F(AdsTest, AFailingAttributionServiceIsLoggedAndTheAdGoesOn) {
  Set("attribution.fail_sends", true);
  eng::LogCapture log;
  StartManager();
  Run(kReady);
  Ads()->ShowInter();
  Run(kWatched);
  EXPECT_EQ(CountAd("interstitial", "closed"), 1);
  EXPECT_TRUE(log.Contains("Attribution service error: the service refused event af_inters_displayed"));
  EXPECT_EQ(trace.Count("attribution"), 0);
}

// No test code asks for the banner the first time; set-up shows it. Hiding and showing act at
// once, with no frame run before the checks.
TEST_F(AdsTest, TheBannerShowsAfterSetUpAndCanBeHiddenAndShownAgain) {
  StartManager();
  const std::string unit = game::GameSettings::GetString("ads.banner_unit");
  Run(kReady);
  EXPECT_TRUE(eng::sdk::AdNetwork::IsBannerShowing(unit));
  Ads()->DestroyBanner();
  EXPECT_FALSE(eng::sdk::AdNetwork::IsBannerShowing(unit));
  Ads()->ShowBanner();
  EXPECT_TRUE(eng::sdk::AdNetwork::IsBannerShowing(unit));
}

}  // namespace
}  // namespace test
