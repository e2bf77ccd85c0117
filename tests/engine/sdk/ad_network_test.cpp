/*
 * Drives the ad network, its full-screen card, its banner, the attribution calls and the secret
 * mask through simulated engine time. The fixture subscribes to the interstitial and rewarded
 * callbacks and appends a short tag for each to one shared list, so a test can compare a whole
 * sequence of events. Requests are answered in later frames, which is why the tests run the engine
 * past a delay before they look. A load needs a finished initialisation and a show needs a
 * finished load, so most ad tests go through Init, a load and a wait first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/sdk/ad_card.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/attribution_sdk.h"
#include "engine/sdk/sdk_tasks.h"
#include "engine/sdk/secret_mask.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "tests/support/fresh_test.h"

namespace {

using namespace eng::sdk;

// The network refuses a key of any other length than 86, as the wrong-key test below shows.
const std::string kKey(86, 'k');
const std::string kUnit = "unit-0001";

/// Records every callback of the interstitial and rewarded formats as "format:what".
class AdNetworkTest : public test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    AdNetwork::Reset();
    for (auto [cb, name] : {std::pair{&AdNetwork::Interstitial(), "inter"},
                            std::pair{&AdNetwork::Rewarded(), "rewarded"}}) {
      // The lambdas capture a string of their own, so the tag stays valid after this loop has
      // ended. They also capture the fixture, so they may run only while it lives.
      std::string n = name;
      cb->Loaded.Add([this, n](std::string, AdInfo) { seen.push_back(n + ":loaded"); });
      cb->LoadFailed.Add([this, n](std::string, AdError e) { seen.push_back(n + ":failed " + e.message); });
      cb->Displayed.Add([this, n](std::string, AdInfo) { seen.push_back(n + ":displayed"); });
      cb->DisplayFailed.Add([this, n](std::string, AdError, AdInfo) { seen.push_back(n + ":display_failed"); });
      // The tag carries only the format; the whole AdInfo is kept so that a test can also check
      // placement, network and revenue.
      cb->RevenuePaid.Add([this, n](std::string, AdInfo i) {
        seen.push_back(n + ":paid " + i.format);
        paid = i;
      });
      cb->RewardReceived.Add([this, n](std::string, AdInfo) { seen.push_back(n + ":reward"); });
      cb->Hidden.Add([this, n](std::string, AdInfo) { seen.push_back(n + ":hidden"); });
    }
  }
  // 0.6 s is enough for the default initialisation delay, which the first fixture test brackets
  // between 0.45 s and 0.55 s. A failing ASSERT leaves this helper but not the test that called
  // it.
  void Init() {
    AdNetwork::SetSdkKey(kKey);
    AdNetwork::InitializeSdk();
    eng::Engine::RunSeconds(0.6f);
    ASSERT_TRUE(AdNetwork::IsInitialized());
  }
  // Invokes the button's handler directly, without pointer input, so layout and hit testing play
  // no part.
  static void Click(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    ASSERT_TRUE(go) << name;
    go->GetComponent<eng::ui::Button>()->onClick.Invoke();
  }
  std::vector<std::string> seen;
  AdInfo paid;
};

// One star stands for each hidden character: five characters give one star and the last four.
TEST(SecretMask, ShowsOnlyTheLastFourCharacters) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"abcdefgh", "****efgh"},
      {"abcde", "*bcde"},
      {"abcd", "****"},  // short secrets are masked whole
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(MaskSecret(r.in), r.out) << r.in;
}

TEST_F(AdNetworkTest, InitialisationAndLoadsCompleteInLaterFramesAfterTheirDelays) {
  AdNetwork::SetSdkKey(kKey);
  int inits = 0;
  AdNetwork::OnSdkInitialized().Add([&] { ++inits; });
  AdNetwork::InitializeSdk();
  EXPECT_EQ(inits, 0) << "never within the call";
  // The two waits bracket the delay: nothing after 0.45 s, done by 0.55 s. The load below is
  // bracketed the same way, between 0.95 s and 1.05 s.
  eng::Engine::RunSeconds(0.45f);
  EXPECT_EQ(inits, 0);
  eng::Engine::RunSeconds(0.1f);
  EXPECT_EQ(inits, 1);

  AdNetwork::LoadInterstitial(kUnit);
  AdNetwork::LoadInterstitial(kUnit);  // one load per unit at a time
  eng::Engine::RunSeconds(0.95f);
  EXPECT_FALSE(AdNetwork::IsInterstitialReady(kUnit));
  eng::Engine::RunSeconds(0.1f);
  EXPECT_TRUE(AdNetwork::IsInterstitialReady(kUnit));
  // A single entry for two requests shows that the second was absorbed by the load already under
  // way.
  EXPECT_EQ(seen, (std::vector<std::string>{"inter:loaded"}));
}

TEST_F(AdNetworkTest, LoadsFailWithoutInitialisationOrFill) {
  AdNetwork::LoadRewardedAd(kUnit);
  // The refusal needs one frame and not the load delay, yet it still arrives through the callback
  // and not inside the call.
  eng::Engine::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"rewarded:failed SDK not initialized"}));
  Init();
  AdNetworkSettings s;
  // With a fill rate of 0 a load runs its normal delay and then fails, unlike the immediate
  // refusal above.
  s.fillRate = 0;
  AdNetwork::Configure(s);
  seen.clear();
  AdNetwork::LoadRewardedAd(kUnit);
  eng::Engine::RunSeconds(1.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"rewarded:failed No Fill"}));
  EXPECT_FALSE(AdNetwork::IsRewardedAdReady(kUnit));
}

TEST_F(AdNetworkTest, AWrongKeyIsRefusedAndNeverLoggedInTheClear) {
  eng::LogCapture log;
  const std::string key = "secret-key-with-the-wrong-length-9876";
  AdNetwork::SetSdkKey(key);
  AdNetwork::InitializeSdk();
  eng::Engine::RunSeconds(1);
  EXPECT_FALSE(AdNetwork::IsInitialized());
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "must be 86 characters"), 1);
  // The log shows the masked form: stars, then the last four characters.
  EXPECT_TRUE(log.Contains("*9876"));
  EXPECT_FALSE(log.Contains("secret-key"));
}

TEST_F(AdNetworkTest, ARewardedAdWatchedToTheEndRewardsBeforeItHides) {
  Init();
  AdNetwork::LoadRewardedAd(kUnit);
  eng::Engine::RunSeconds(1.1f);
  seen.clear();
  AdNetwork::ShowRewardedAd(kUnit, "Place");
  EXPECT_FALSE(AdNetwork::IsRewardedAdReady(kUnit)) << "a shown ad is used up";
  ASSERT_TRUE(AdCard::Current());
  EXPECT_TRUE(eng::GameObject::Find("ButtonSkipAd"));
  EXPECT_FALSE(eng::GameObject::Find("ButtonCloseAd")) << "close comes with the countdown's end";
  EXPECT_EQ(eng::GameObject::Find("TxtAdTitle")->GetComponent<eng::ui::Text>()->text, "Ad");
  // Displayed and paid are both delivered in the frame after the show, in this order.
  eng::Engine::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"rewarded:displayed", "rewarded:paid REWARDED"}));
  EXPECT_EQ(paid.placement, "Place");
  EXPECT_EQ(paid.networkName, "Local Test Network");
  // Compared with a default-constructed settings object, so a changed default revenue does not
  // break the test.
  EXPECT_DOUBLE_EQ(paid.revenue, AdNetworkSettings{}.rewardedRevenue);
  eng::Engine::RunSeconds(5.1f);  // the card closes itself after its countdown by default
  eng::Engine::RunFrames(1);
  EXPECT_FALSE(AdCard::Current());
  EXPECT_EQ(seen, (std::vector<std::string>{"rewarded:displayed", "rewarded:paid REWARDED",
                                            "rewarded:reward", "rewarded:hidden"}));
}

TEST_F(AdNetworkTest, ARewardedAdSkippedEarlyOnlyHides) {
  Init();
  // The card must not close by itself here, so the hide can come only from the click on skip.
  AdNetworkSettings s;
  s.closeAfterCountdown = false;
  AdNetwork::Configure(s);
  AdNetwork::LoadRewardedAd(kUnit);
  eng::Engine::RunSeconds(1.1f);
  AdNetwork::ShowRewardedAd(kUnit);
  // Two seconds are still inside the countdown, so the skip button exists and no reward has been
  // earned. Clearing the list then drops the loaded, displayed and paid entries.
  eng::Engine::RunSeconds(2);
  seen.clear();
  Click("ButtonSkipAd");
  eng::Engine::RunFrames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"rewarded:hidden"}));
}

TEST_F(AdNetworkTest, AShowWithNothingReadyFailsToDisplay) {
  Init();
  AdNetwork::ShowInterstitial(kUnit);
  EXPECT_FALSE(AdCard::Current());
  // The show makes no card, and its failure is reported a frame later like the other answers.
  eng::Engine::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"inter:display_failed"}));
}

TEST_F(AdNetworkTest, TheCardWaitsForItsCloseButtonAfterTheCountdown) {
  Init();
  AdNetworkSettings s;
  s.closeAfterCountdown = false;
  s.countdownSeconds = 2;
  AdNetwork::Configure(s);
  AdNetwork::LoadInterstitial(kUnit);
  eng::Engine::RunSeconds(1.1f);
  AdNetwork::ShowInterstitial(kUnit);
  // One second past the 2 s countdown: the skip button has given way to the close button, but the
  // card stays.
  eng::Engine::RunSeconds(3);
  ASSERT_TRUE(AdCard::Current()) << "it waits for the close button";
  EXPECT_FALSE(eng::GameObject::Find("ButtonSkipAd"));
  Click("ButtonCloseAd");
  eng::Engine::RunFrames(2);
  EXPECT_FALSE(eng::GameObject::Find("AdCard"));
  EXPECT_EQ(seen.back(), "inter:hidden");
}

TEST_F(AdNetworkTest, TheBannerShowsHidesAndShowsAgainAtTheBottomCentre) {
  Init();
  AdNetwork::CreateBanner(kUnit, BannerPosition::BottomCenter);
  AdNetwork::ShowBanner(kUnit);
  EXPECT_FALSE(AdNetwork::IsBannerShowing(kUnit)) << "not loaded yet";
  // The early show request is remembered: the banner appears once its load is done, with no second
  // ShowBanner.
  eng::Engine::RunSeconds(1.1f);
  ASSERT_TRUE(AdNetwork::IsBannerShowing(kUnit));
  eng::GameObject* banner = eng::GameObject::Find("AdBanner/Banner");
  ASSERT_TRUE(banner);
  AdNetwork::HideBanner(kUnit);
  EXPECT_FALSE(AdNetwork::IsBannerShowing(kUnit));
  AdNetwork::ShowBanner(kUnit);
  EXPECT_TRUE(AdNetwork::IsBannerShowing(kUnit));
  // Comparing pointers proves that hiding keeps the object; a banner rebuilt by the second show
  // would have another address.
  EXPECT_EQ(eng::GameObject::Find("AdBanner/Banner"), banner) << "the same banner";
}

// Runs without the fixture, so it resets the globals itself. The reset at the end matters as well,
// because failSends would otherwise stay set for later tests.
TEST(AttributionSdk, RecordsEventsAndRefusesThemWhenToldTo) {
  test::ResetGlobals();
  eng::TraceCapture trace;
  AttributionSdk::InitSdk("developer-key-1234", "id1", "AttributionManager");
  AttributionSdk::StartSdk();
  AttributionSdk::SendEvent("af_x", {{"af_currency", "USD"}});
  auto init = trace.OfType("attribution_sdk");
  // One trace entry comes from InitSdk and one from StartSdk. The key has 18 characters, hence 14
  // stars and the last four.
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(init[0]["key"], "**************1234");
  auto events = trace.OfType("attribution");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "af_x");
  EXPECT_EQ(events[0]["values"]["af_currency"], "USD");
  AttributionSdk::Configure({.failSends = true});
  EXPECT_THROW(AttributionSdk::SendEvent("af_y", {}), std::runtime_error);
  test::ResetGlobals();
}

}  // namespace
