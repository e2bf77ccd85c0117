/*
 * Checks analytics events, dependency checks, config fetches and event uploads against a temporary
 * directory and a local HTTP server. An event goes to the trace, to a record file and, when a
 * collector is set, to a queue file that is emptied once the collector accepts the batch.
 * Configure starts the service with given settings and picks up a queue left on disk; Shutdown
 * ends it, so calling one after the other plays two runs of the game. Answers and uploads need
 * engine frames, so the tests run frames until a condition holds.
 */
#include "engine/sdk/cloud_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "tests/support/fresh_test.h"
#include "tests/support/local_http_server.h"
#include "tests/support/run_until.h"

namespace {

namespace cloud = eng::sdk::CloudService;
namespace fs = std::filesystem;

// The fixture has the same name as the service's namespace, which is why the tests reach the
// service through the alias cloud.
class CloudService : public test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    // Process id and test name together keep parallel runs out of each other's files. Leftovers of
    // an earlier process with the same id are removed first.
    dir = fs::temp_directory_path() / ("stuntway_sdk_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The service shuts down before its directory is removed, so it does not lose its files while
    // still running.
    cloud::Shutdown();
    FreshTest::TearDown();
    fs::remove_all(dir);
  }
  // A missing file gives an empty list, the same as an empty file.
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> out;
    std::ifstream in(dir / name);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  fs::path dir;
};

TEST_F(CloudService, EventsGoToTheTraceAndTheRecordWithTheirTypes) {
  eng::sdk::CloudServiceSettings s;
  s.dataDir = dir.string();
  cloud::Configure(s);
  eng::TraceCapture trace;
  cloud::LogEvent("play_3");
  cloud::LogEvent("play_level", "level", 3);
  cloud::LogEvent("ad_impression", {{"ad_platform", std::string("x")}, {"value", 0.25}, {"n", std::int64_t{2}}});
  cloud::SetAnalyticsCollectionEnabled(false);
  cloud::LogEvent("after_opt_out");

  auto events = trace.OfType("analytics");
  // Four traced but three recorded: the event logged after the opt-out still reaches the trace,
  // yet not the record file checked below.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1]["name"], "play_level");
  EXPECT_EQ(events[1]["params"]["level"], 3);
  EXPECT_EQ(events[1]["param_types"]["level"], "int");
  EXPECT_EQ(events[2]["param_types"]["value"], "double");
  EXPECT_EQ(events[2]["param_types"]["ad_platform"], "string");

  // The record holds what was collected: nothing after collection was switched off.
  auto lines = Lines("analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "play_3");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["value"], 0.25);
}

TEST_F(CloudService, AsynchronousAnswersFollowTheSettings) {
  eng::sdk::CloudServiceSettings s;
  s.dependencyStatus = eng::sdk::DependencyStatus::UnavailableMissing;
  // Even without a delay the answer waits for the next tick, so a caller can finish its own setup
  // before the callback runs.
  s.dependencyDelay = 0;
  s.fetchStatus = eng::sdk::LastFetchStatus::Failure;
  s.fetchFailureReason = eng::sdk::FetchFailureReason::Throttled;
  s.throttledSeconds = 600;
  cloud::Configure(s);
  std::optional<eng::sdk::DependencyStatus> status;
  cloud::CheckAndFixDependenciesAsync([&](eng::sdk::DependencyStatus st) { status = st; });
  EXPECT_FALSE(status);  // never from inside the call
  eng::Engine::Tick(1.0f / 60);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, eng::sdk::DependencyStatus::UnavailableMissing);

  std::optional<eng::sdk::TaskOutcome> outcome;
  cloud::FetchAsync(0, [&](eng::sdk::TaskOutcome o) { outcome = o; });
  eng::Engine::RunSeconds(0.5f);
  ASSERT_TRUE(outcome);
  auto info = cloud::Info();
  EXPECT_EQ(info.lastFetchStatus, eng::sdk::LastFetchStatus::Failure);
  EXPECT_EQ(info.lastFetchFailureReason, eng::sdk::FetchFailureReason::Throttled);
  auto ahead = std::chrono::duration_cast<std::chrono::seconds>(info.throttledEndTime - eng::sdk::Clock::now());
  // The end time was set when the fetch failed and the clock has moved on since; the cast also
  // drops fractions. Hence 600 with a margin of 5.
  EXPECT_NEAR(static_cast<double>(ahead.count()), 600, 5);
}

TEST_F(CloudService, CollectorFailingTwiceGetsEveryEventOnceItAccepts) {
  std::atomic<int> calls{0};
  test::LocalHttpServer collector([&](const test::HttpRequest&) {
    // Calls 1 and 2 get 503 and call 3 gets 200. The counter is atomic because the server may
    // answer on another thread.
    return test::HttpReply{++calls <= 2 ? 503 : 200, "{}"};
  });
  eng::sdk::CloudServiceSettings s;
  s.dataDir = dir.string();
  s.collectorUrl = collector.Url("/collect");
  s.uploadInterval = 0;
  s.retryDelay = 0.05f;
  // Larger than the three events logged, so one request can carry the whole queue.
  s.uploadBatchSize = 10;
  cloud::Configure(s);
  eng::LogCapture log;
  for (int i = 0; i < 3; ++i) cloud::LogEvent("play_" + std::to_string(i));
  EXPECT_EQ(Lines("analytics_queue.jsonl").size(), 3u);  // queued on disk at once

  ASSERT_TRUE(test::RunFramesUntil([&] { return cloud::QueuedEventCount() == 0; }));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "analytics upload failed"), 2);
  auto got = collector.Requests();
  // Two refused attempts and one accepted. The third still holds all three events in the order
  // they were logged, so a failed upload neither loses nor reorders them.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].contentType, "application/json");
  auto batch = nlohmann::json::parse(got[2].body)["events"];
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0]["name"], "play_0");
  EXPECT_EQ(batch[2]["name"], "play_2");
  EXPECT_TRUE(Lines("analytics_queue.jsonl").empty());
}

TEST_F(CloudService, UnsentEventsWaitInTheDataDirectoryForTheNextRun) {
  test::LocalHttpServer down([](const test::HttpRequest&) { return test::HttpReply{500, ""}; });
  eng::sdk::CloudServiceSettings s;
  s.dataDir = dir.string();
  s.collectorUrl = down.Url("/collect");
  s.uploadInterval = 0;
  s.retryDelay = 10;  // one attempt in this run
  cloud::Configure(s);
  eng::LogCapture log;
  cloud::LogEvent("i_inter");
  cloud::LogEvent("i_reward");
  // Waits for both sides: the server counts the request before the client has handled the reply,
  // and a shutdown in between would test something else.
  ASSERT_TRUE(test::RunFramesUntil([&] { return down.RequestCount() == 1 && log.Contains("upload failed"); }));
  cloud::Shutdown();  // the game exits
  EXPECT_EQ(Lines("analytics_queue.jsonl").size(), 2u);

  test::LocalHttpServer up([](const test::HttpRequest&) { return test::HttpReply{200, ""}; });
  s.collectorUrl = up.Url("/collect");
  cloud::Configure(s);  // the next run
  // Both events are counted right after Configure, before any frame, so the queue file is read
  // inside that call.
  EXPECT_EQ(cloud::QueuedEventCount(), 2);
  ASSERT_TRUE(test::RunFramesUntil([&] { return cloud::QueuedEventCount() == 0; }));
  auto batch = nlohmann::json::parse(up.Requests().at(0).body)["events"];
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[1]["name"], "i_reward");
}

TEST_F(CloudService, ALineCutByACrashIsDroppedAndTheRestIsSent) {
  // The last run died while it appended an event.
  std::ofstream(dir / "analytics_queue.jsonl") << R"({"name":"level_start"})" << "\n"
                                                << R"({"name":"lev)" << "\n";
  // Answers 400 to a body that is not valid JSON, so a broken line passed on in the batch would
  // show up as a refused upload.
  test::LocalHttpServer collector([](const test::HttpRequest& r) {
    return test::HttpReply{nlohmann::json::accept(r.body) ? 200 : 400, ""};
  });
  eng::sdk::CloudServiceSettings s;
  s.dataDir = dir.string();
  s.collectorUrl = collector.Url("/collect");
  s.uploadInterval = 0;
  // Capturing starts before Configure, because the dropped line is reported while the queue is
  // being read.
  eng::LogCapture log;
  cloud::Configure(s);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "1 line(s) that are not an event dropped"), 1);
  // The file is rewritten at once without the broken line, so the next run would not meet it
  // again.
  EXPECT_EQ(Lines("analytics_queue.jsonl").size(), 1u);
  ASSERT_TRUE(test::RunFramesUntil([&] { return cloud::QueuedEventCount() == 0; }));
  ASSERT_EQ(collector.RequestCount(), 1) << "accepted at the first try";
  EXPECT_EQ(nlohmann::json::parse(collector.Requests().at(0).body)["events"][0]["name"], "level_start");
}

}  // namespace
