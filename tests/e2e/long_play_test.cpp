// Ten minutes of play with a crash every few seconds: the car misses the first bend, falls
// into the death area, comes back, and after the last life the level is replayed. The
// number of live objects must not grow with the crashes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/e2e/run_helper.h"

namespace {

constexpr int kCycles = 10;
constexpr double kCycleSeconds = 60;  // five deaths, the lose popup, replay

std::string CrashScript(const std::filesystem::path& dir) {
  nlohmann::json actions = nlohmann::json::array();
  for (int k = 0; k < kCycles; ++k) {
    const double t0 = k * kCycleSeconds;
    actions.push_back({{"t", t0 + 0.5}, {"do", "click"}, {"object", "SteeringWheel"}});
    actions.push_back({{"t", t0 + 1.0}, {"do", "hold"}, {"object", "SteeringWheel"}});
    actions.push_back({{"t", t0 + 48.0}, {"do", "release"}});
    actions.push_back({{"t", t0 + 49.0}, {"do", "click"}, {"object", "ButtonReplay"}});
  }
  const std::string path = (dir / "crashes.json").string();
  std::ofstream(path) << nlohmann::json{{"actions", actions}}.dump(1);
  return path;
}

/// Ads still load and show, but each card closes in the frame after it opens, so the crash
/// script's timing holds.
std::string QuickAdsSettings(const std::filesystem::path& dir) {
  const std::string path = (dir / "quick_ads.json").string();
  std::ofstream(path) << R"({"ad_network": {"countdown_seconds": 0}, "app_open_sdk": {"countdown_seconds": 0}})";
  return path;
}

TEST(LongPlay, TenMinutesOfCrashesKeepTheLiveObjectsFlat) {
  auto dir = e2e::TempDir("long-play");
  auto r = e2e::Run("--headless --level 1 --seconds " +
                        std::to_string(static_cast<int>(kCycles * kCycleSeconds)) + " --input " +
                        CrashScript(dir) + " --settings " + QuickAdsSettings(dir) + " --data-dir " +
                        (dir / "data").string(),
                    dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_GE(e2e::OfType(r, "life").size(), static_cast<size_t>(kCycles * 5)) << "crashes";
  EXPECT_GE(e2e::OfType(r, "level").size(), static_cast<size_t>(kCycles * 2))
      << "every cycle starts and loses the level";

  // The census every 10 s, taken at the same moment of each cycle.
  std::map<int, std::vector<int>> byPhase;
  for (auto& e : e2e::OfType(r, "objects")) {
    const int t = static_cast<int>(e["t"].get<double>() + 0.5);
    if (t < kCycleSeconds) continue;  // the first cycle fills the pools
    byPhase[t % static_cast<int>(kCycleSeconds)].push_back(e["live"].get<int>());
  }
  ASSERT_FALSE(byPhase.empty());
  for (const auto& [phase, live] : byPhase) {
    SCOPED_TRACE(phase);
    ASSERT_GE(live.size(), static_cast<size_t>(kCycles - 2));
    EXPECT_EQ(live.back(), live.front()) << "live objects grew over the run";
  }
}

}  // namespace
