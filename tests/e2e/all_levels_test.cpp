// Every level, driven by the autopilot headless: each must be won with lives to spare. The
// runs go in parallel processes; the table of results is printed whatever happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/run_helper.h"

namespace {

struct LevelRun {
  int level = 0;
  std::string result = "none";  // win, lose, or none (time ran out)
  int livesLost = 0;
  double seconds = 0;
  int coins = 0;
  std::string deaths;  // where each life was lost: "212 m (Landing)"
};

LevelRun Drive(int level, const std::filesystem::path& dir) {
  LevelRun run;
  run.level = level;
  auto r = e2e::Run("--headless --autopilot --level " + std::to_string(level) +
                        " --seconds 200 --data-dir " + (dir / "data").string(),
                    dir);
  std::vector<std::string> stops;  // the autopilot's note of where each run stopped, by frame
  for (const auto& e : r.events) {
    const std::string type = e.value("type", "");
    if (type == "level" && (e["what"] == "win" || e["what"] == "lose") && run.result == "none") {
      run.result = e["what"];
      run.seconds = e.value("t", 0.0);
    } else if (type == "gold") {
      ++run.coins;
    } else if (type == "life" && e.value("lost", 0) > 0) {
      ++run.livesLost;
      stops.push_back("");
    } else if (type == "autopilot" && e["what"] == "stop" && !stops.empty() && stops.back().empty()) {
      stops.back() = std::to_string(e.value("at", 0)) + " m (" + e.value("curve", "?") + ")";
    }
  }
  for (const std::string& s : stops) run.deaths += (run.deaths.empty() ? "" : ", ") + s;
  if (r.exitCode != 0) run.result = "exit " + std::to_string(r.exitCode);
  return run;
}

// The levels to drive: all of them in the plain tree; under the sanitizers, which run the
// game about ten times slower, the first, the last and one of each theme between.
std::vector<int> LevelsToDrive() {
#ifdef STUNTWAY_SANITIZED_TREE
  return {1, 15, 30, 45, 60};
#else
  std::vector<int> all(60);
  for (int i = 0; i < 60; ++i) all[i] = i + 1;
  return all;
#endif
}

TEST(AllLevels, TheAutopilotWinsEveryLevelWithLivesToSpare) {
  const std::vector<int> levels = LevelsToDrive();
  const int count = static_cast<int>(levels.size());
  const auto root = e2e::TempDir("all-levels");
  const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
  std::vector<LevelRun> runs(count);
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (int i; (i = next++) < count;) {
        auto dir = root / std::to_string(levels[i]);
        std::filesystem::create_directories(dir);
        runs[i] = Drive(levels[i], dir);
      }
    });
  for (auto& t : pool) t.join();

  std::printf("level  result  lives lost  time (s)  coins  deaths\n");
  for (const LevelRun& r : runs)
    std::printf("%5d  %-6s  %10d  %8.1f  %5d  %s\n", r.level, r.result.c_str(), r.livesLost,
                r.seconds, r.coins, r.deaths.c_str());
  for (const LevelRun& r : runs) {
    EXPECT_EQ(r.result, "win") << "level " << r.level << ": lives lost at " << r.deaths;
    EXPECT_LT(r.livesLost, 5) << "level " << r.level << ": lives lost at " << r.deaths;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
