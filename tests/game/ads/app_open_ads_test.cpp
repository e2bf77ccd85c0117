/*
 * Drives the app-open ad through simulated launches and pause/resume cycles, then checks the
 * recorded ad events. Each test builds the splash scene's ad objects through Launch, advances
 * engine time with Run, and reads results from the ad trace or from the AdsAppOpenAds instance.
 * The stored launch count decides whether a loaded ad shows by itself or waits for the player to
 * come back. Further tests cover what holds an ad back: a recent interstitial, the capping time,
 * the off switch and the ad's age.
 */
#include <chrono>

#include "engine/core/time.h"
#include "engine/sdk/ad_card.h"
#include "engine/store/key_value_store.h"
#include "game/ads/ads_app_open_ads.h"
#include "tests/game/ads/ads_fixture.h"

namespace test {
namespace {

using game::AdsAppOpenAds;

class AppOpenTest : public AdsTest {
 protected:
  /// A launch after `earlier` launches: the splash scene's objects, the ad manager beside them.
  static void Launch(int earlier, bool withManager = false) {
    // Must be stored before the launch objects are built, because they add one to it: Launch(4)
    // ends with Sessions() at 5.
    eng::KeyValueStore::Main().SetInt("open_session", earlier);
    game::CloudExecute::isCloudInitialized = true;  // the ad events are gated on it
    game::AdSdkSettings::Configure();
    game::BuildLaunchAdObjects();
    if (withManager) game::BuildAdsManager();
  }
  static int Sessions() { return eng::KeyValueStore::Main().GetInt("open_session", 0); }
  static void Resume() {
    eng::Engine::SetApplicationPaused(true);
    eng::Engine::SetApplicationPaused(false);
  }
  int Shown() const { return CountAd("app_open", "shown"); }
};

TEST_F(AppOpenTest, TheFirstLaunchLoadsWithoutShowingAndComingBackShows) {
  Launch(0);
  Run(1.2f);
  EXPECT_EQ(Sessions(), 1);
  EXPECT_TRUE(AdsAppOpenAds::Instance()->HasAd());
  EXPECT_EQ(Shown(), 0);
  Resume();
  Run(0.15f);
  EXPECT_EQ(Shown(), 0) << "0.2 s after coming back";
  Run(0.1f);
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(eng::sdk::AdCard::Current());
  EXPECT_EQ(Names("analytics", "i_open_ads").size(), 1u);
}

TEST_F(AppOpenTest, TheSecondLaunchShowsAsSoonAsTheAdHasLoaded) {
  Launch(1);
  Run(1.1f);
  EXPECT_EQ(Sessions(), 2);
  EXPECT_EQ(Shown(), 1);
  Run(5.2f);
  EXPECT_EQ(CountAd("app_open", "closed"), 1);
  EXPECT_EQ(Ad("app_open"), (std::vector<std::string>{"load", "loaded", "show", "shown", "closed", "load"}))
      << "a new ad loads after each dismissal";
}

TEST_F(AppOpenTest, ComingBackWithinASecondOfAnInterstitialShowsNothing) {
  Launch(0, true);
  Run(2);
  game::AdsManager::Instance()->ShowInter();
  Run(5.1f);
  while (eng::sdk::AdCard::Current()) Frames(1);
  Frames(2);  // the hidden callback
  ASSERT_EQ(CountAd("interstitial", "closed"), 1);
  EXPECT_TRUE(AdsAppOpenAds::Instance()->IsMediationAdShowing());
  Resume();
  Run(0.5f);
  EXPECT_EQ(Shown(), 0);
  Run(0.6f);
  EXPECT_FALSE(AdsAppOpenAds::Instance()->IsMediationAdShowing()) << "released 1 s after the close";
  Resume();
  Run(0.3f);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(AppOpenTest, CappingHoldsOffComingBackForItsSeconds) {
  Set("ads.app_open.capping_seconds", 30);
  Launch(1);
  Run(1.1f);
  ASSERT_EQ(Shown(), 1);
  const double shownAt = trace.OfType("ad").back()["t"].AsFloat();
  // Runs to an absolute point 10 s after the showing, whatever time has passed already; with
  // capping at 30 s, 10 s is inside the cap and the later 40 s is beyond it.
  Run(static_cast<float>(shownAt + 10 - eng::Time::time()));
  EXPECT_TRUE(AdsAppOpenAds::Instance()->HasAd()) << "the next ad loaded after the dismissal";
  Resume();
  Run(0.5f);
  EXPECT_EQ(Shown(), 1) << "10 s after: held off";
  Run(static_cast<float>(shownAt + 40 - eng::Time::time()));
  Resume();
  Run(0.5f);
  EXPECT_EQ(Shown(), 2) << "40 s after";
}

TEST_F(AppOpenTest, OffStillCountsLaunchesAndDoesNothingElse) {
  Set("ads.app_open.off", true);
  Launch(4);
  Run(1.5f);
  Resume();
  Run(0.5f);
  EXPECT_EQ(Sessions(), 5);
  EXPECT_EQ(Ad("app_open"), std::vector<std::string>{});
}

TEST_F(AppOpenTest, AnAdOlderThanFourHoursIsNeverShown) {
  Launch(0);
  Run(1.2f);
  ASSERT_TRUE(AdsAppOpenAds::Instance()->HasAd());
  // Read after the ad has loaded, so the shifted clock makes the ad at least 4 h 1 s old.
  const auto loaded = AdsAppOpenAds::Clock::now();
  AdsAppOpenAds::UtcNow = [loaded] { return loaded + std::chrono::hours(4) + std::chrono::seconds(1); };
  Resume();
  Run(0.5f);
  EXPECT_EQ(Shown(), 0);
}

}  // namespace
}  // namespace test
