/*
 * Checks how the cloud service starts up and which analytics events leave the game before and
 * after it is ready. StartCloud applies the settings and creates CloudExecute, which checks its
 * dependencies, raises the static isCloudInitialized flag and then fetches the remote
 * configuration. The events read that flag: some are dropped while it is down, others go out
 * regardless. Tests of the events alone skip CloudExecute and set the flag themselves. Results are
 * read from the trace and from captured log lines.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/trace.h"
#include "engine/sdk/cloud_service.h"
#include "game/analytics/cloud_execute.h"
#include "game/analytics/cloud_service_config.h"
#include "game/analytics/game_analytic.h"
#include "game/analytics/gps_manager.h"
#include "tests/game/game_fixture.h"

using game::CloudExecute;
using game::GameAnalytic;
namespace cloud = eng::sdk::CloudService;

namespace {

class AnalyticsTest : public test::GameFixture {
 protected:
  // The dependency check answers without delay while the fetch takes half a second, which leaves a
  // window where the service is ready but its configuration has not arrived.
  void SetUp() override {
    GameFixture::SetUp();
    game::GameSettings::Set("cloud.dependency_delay", 0);
    game::GameSettings::Set("cloud.fetch.delay", 0.5);
  }
  // Applies the settings and starts the service the way the splash does.
  CloudExecute* StartCloud() {
    // Settings changed after this call may go unnoticed, so tests set theirs first.
    game::ConfigureCloudService("");
    return eng::GameObject::Create("CloudExecute")->AddComponent<CloudExecute>();
  }
  // Names of the analytics events in the order they were sent, since the start of the test or the
  // last trace.Clear().
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : trace.OfType("analytics")) out.push_back(e["name"].AsString());
    return out;
  }
  eng::TraceCapture trace;
};

TEST_F(AnalyticsTest, UnavailableDependenciesLogTheStatusAndKeepGatedEventsSilent) {
  game::GameSettings::Set("cloud.dependency_status", "UnavailableMissing");
  eng::LogCapture log;
  CloudExecute* c = StartCloud();
  EXPECT_EQ(c->dependencyStatus, 7);  // until the check answers
  eng::Engine::RunFrames(30);
  // The stored number follows the configured status: 7 while unanswered, 3 for UnavailableMissing.
  EXPECT_EQ(c->dependencyStatus, 3);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Could not resolve all cloud service dependencies: UnavailableMissing"), 1);
  EXPECT_FALSE(CloudExecute::isCloudInitialized);
  EXPECT_FALSE(log.Contains("Fetching data..."));
  // The remote data object exists even though no fetch ran, so readers get a Rate of 0 instead of
  // a null pointer.
  ASSERT_NE(CloudExecute::RemoteData, nullptr);
  EXPECT_EQ(CloudExecute::RemoteData->Rate, 0);

  GameAnalytic::InterAds();
  GameAnalytic::InterAds();
  EXPECT_TRUE(Names().empty());
}

TEST_F(AnalyticsTest, FlagRisesBeforeTheConfigurationArrivesThenTheFetchActivates) {
  eng::LogCapture log;
  StartCloud();
  // Three frames are enough for the immediate dependency check but far short of the 0.5 s fetch.
  eng::Engine::RunFrames(3);
  EXPECT_TRUE(CloudExecute::isCloudInitialized);
  EXPECT_TRUE(cloud::IsAnalyticsCollectionEnabled());
  EXPECT_TRUE(log.Contains("Enabling data collection."));
  EXPECT_TRUE(log.Contains("Fetching data..."));
  EXPECT_FALSE(log.Contains("Fetch completed successfully!"));

  eng::Engine::RunSeconds(1.5f);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
  // Activation happens once, after the successful fetch.
  EXPECT_EQ(cloud::ActivationCount(), 1);
}

// Outcome and status are independent settings. A fetch can end as "completed" and still carry a
// failed or pending status; then both lines are logged and nothing is activated, as in the first
// and last rows.
TEST_F(AnalyticsTest, EveryFetchResultEndsInItsLine) {
  struct Case {
    const char* outcome;
    const char* status;
    const char* reason;
    const char* outcomeLine;
    const char* statusLine;  // empty: no status line
  } cases[] = {
      {"completed", "failure", "throttled", "Fetch completed successfully!", "Fetch throttled until "},
      {"faulted", "failure", "error", "Fetch encountered an error.", "Fetch failed for unknown reason"},
      {"canceled", "failure", "invalid", "Fetch canceled.", ""},
      {"completed", "pending", "error", "Fetch completed successfully!", "Latest Fetch call still pending."},
  };
  for (const auto& c : cases) {
    // The ready flag is static and would carry over from the previous row, so it and the engine
    // are reset before the row's settings go in.
    CloudExecute::ResetForTests();
    eng::Engine::Reset();
    game::GameSettings::Set("cloud.fetch.outcome", c.outcome);
    game::GameSettings::Set("cloud.fetch.status", c.status);
    game::GameSettings::Set("cloud.fetch.failure_reason", c.reason);
    eng::LogCapture log;
    StartCloud();
    eng::Engine::RunSeconds(1.0f);
    EXPECT_TRUE(log.Contains(c.outcomeLine)) << c.outcome;
    // The "invalid" reason has no line of its own to look for, so its row checks the outcome line
    // alone.
    if (*c.statusLine) {
      EXPECT_EQ(log.Count(eng::LogLevel::Info, c.statusLine), 1) << c.status << " " << c.reason;
    }
    EXPECT_FALSE(log.Contains("Remote data loaded")) << c.status;
    EXPECT_EQ(cloud::ActivationCount(), 0) << "nothing activates after " << c.status;
    EXPECT_TRUE(CloudExecute::isCloudInitialized);
  }
}

TEST_F(AnalyticsTest, InterstitialEventsCountOnlyOnceTheServiceIsReady) {
  // CloudExecute is not created here, so the flag changes only when the test sets it.
  game::ConfigureCloudService("");
  GameAnalytic::InterAds();  // displayed ...
  GameAnalytic::InterAds();  // ... and closed before the service is ready
  EXPECT_TRUE(Names().empty());
  CloudExecute::isCloudInitialized = true;
  GameAnalytic::InterAds();
  GameAnalytic::InterAds();
  // The two early calls were dropped, not queued: four calls leave two events.
  EXPECT_EQ(Names(), (std::vector<std::string>{"i_inter", "i_inter"}));
}

TEST_F(AnalyticsTest, PlayLevelIsSentEvenBeforeTheServiceIsReady) {
  game::ConfigureCloudService("");
  game::GameModels::GetGameData().MaxLevel = 12;
  GameAnalytic::PlayLevel();
  // The overload with a level sends the fixed name "play_level" with the number as a parameter,
  // while the one without builds the level into the name: "play_12".
  GameAnalytic::PlayLevel(game::GameModels::GetGameData().MaxLevel);
  auto events = trace.OfType("analytics");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "play_12");
  EXPECT_TRUE(events[0]["params"].Members().empty());
  EXPECT_EQ(events[1]["name"], "play_level");
  EXPECT_EQ(events[1]["params"], (eng::Trace::Json{{"level", 12}}));
  // The parameter's type is checked too, since 12 sent as text would be a different kind of value.
  EXPECT_EQ(events[1]["param_types"]["level"], "int");
}

TEST_F(AnalyticsTest, EachOperationSendsItsNamesWhenReady) {
  game::ConfigureCloudService("");
  CloudExecute::isCloudInitialized = true;
  // Captureless lambdas convert to plain function pointers, so each row can hold one call.
  // RewardBackFillAds picks its event by index: 0, 1 and 2 have names, and values on either side,
  // such as -1 and 3, send nothing. AdsBackFillInter sends two events, in the order listed.
  struct Case {
    void (*op)();
    std::vector<std::string> names;
  } cases[] = {
      {[] { GameAnalytic::RewardAds(); }, {"i_reward"}},
      {[] { GameAnalytic::InterRewardAds(); }, {"i_inter_reward"}},
      {[] { GameAnalytic::OpenAds(); }, {"i_open_ads"}},
      {[] { GameAnalytic::InterShowError(); }, {"i_inter_error"}},
      {[] { GameAnalytic::InterLoadError(); }, {"i_inter_load_error"}},
      {[] { GameAnalytic::AdsBackFillInter(); }, {"i_inter", "i_back_fill"}},
      {[] { GameAnalytic::AdsBackFillInter_Medium(); }, {"i_back_fill_m"}},
      {[] { GameAnalytic::AdsBackFillInter_AllPrice(); }, {"i_back_fill_ap"}},
      {[] { GameAnalytic::RewardBackFillAds(0); }, {"i_reward_bf"}},
      {[] { GameAnalytic::RewardBackFillAds(1); }, {"i_reward_bf_m"}},
      {[] { GameAnalytic::RewardBackFillAds(2); }, {"i_reward_bf_ap"}},
      {[] { GameAnalytic::RewardBackFillAds(3); }, {}},
      {[] { GameAnalytic::RewardBackFillAds(-1); }, {}},
      {[] { GameAnalytic::Rate5(); }, {"rate_5"}},
      {[] { GameAnalytic::RateSmall(); }, {"rate_small"}},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that Names() holds just that row's events.
    trace.Clear();
    c.op();
    EXPECT_EQ(Names(), c.names) << (c.names.empty() ? "(none)" : c.names[0]);
  }
  trace.Clear();
  GameAnalytic::WatchAds(103);
  auto events = trace.OfType("analytics");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "i_reward_success");
  EXPECT_EQ(events[0]["params"]["AdsSuccess"], 103);
}

TEST_F(AnalyticsTest, UngatedEventsGoOutBeforeTheServiceIsReady) {
  game::ConfigureCloudService("");
  GameAnalytic::WatchAds(1);
  GameAnalytic::Rate5();
  GameAnalytic::RateSmall();
  GameAnalytic::OpenAds();
  GameAnalytic::AdsBackFillInter();
  // Five calls, three events: OpenAds and AdsBackFillInter wait for the flag and are dropped.
  EXPECT_EQ(Names(), (std::vector<std::string>{"i_reward_success", "rate_5", "rate_small"}));
}

TEST_F(AnalyticsTest, StartingAtALevelStillInitialisesAfterTheSplashIsGone) {
  // The check answers after the splash scene was replaced by MainScene.
  game::GameSettings::Set("cloud.dependency_delay", 0.5);
  game::ConfigureCloudService("");
  // Starting at a level makes the splash hand over to the main scene.
  game::SplashManager::StartLevel = 4;
  eng::SceneManager::LoadScene(game::SplashSceneName);
  ASSERT_LT(RunUntilScene(game::MainSceneName), 400);
  // Still down on arrival, which proves that the answer comes after the splash scene is gone and
  // not before.
  EXPECT_FALSE(CloudExecute::isCloudInitialized);
  eng::Engine::RunSeconds(1.0f);
  EXPECT_TRUE(CloudExecute::isCloudInitialized);
}

// Each call has to be harmless: no log line, no trace event, and the achievement callback is not
// run.
TEST_F(AnalyticsTest, GPSManagerSignsNobodyInAndShowsNothing) {
  eng::LogCapture log;
  auto* gps = eng::GameObject::Create("GPSManager")->AddComponent<Tamsel::GPSManager>();
  eng::Engine::RunFrames(5);
  gps->AuthenticateAndShowLeaderBoard();
  gps->ShowLeaderBoard("board");
  gps->ShowAllLeaderBoard();
  bool unlocked = false;
  gps->UnLockAchievement("a", [&] { unlocked = true; });
  gps->ShowAchievementUI();
  gps->PutScore(100, "board");
  gps->PutLevel();
  eng::Engine::RunFrames(5);
  EXPECT_FALSE(unlocked);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(trace.Events().empty());
  EXPECT_EQ(eng::FindObjectsOfType<Tamsel::GPSManager>().size(), 1u);
}

}  // namespace
