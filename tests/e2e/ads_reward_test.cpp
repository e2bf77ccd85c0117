#include <gtest/gtest.h>

#include "engine/store/key_value_store.h"
#include "tests/e2e/run_helper.h"

namespace {

/// The gold of the save record the run left in its store (-1 without one).
int StoredGold(const std::filesystem::path& dataDir) {
  eng::KeyValueStore store;
  if (!store.Open((dataDir / "store.db").string())) return -1;
  auto record = nlohmann::json::parse(store.GetString("vellConfig", "null"));
  return record.is_object() ? record["GameData"]["Gold"].get<int>() : -1;
}

/// Level 1 won by the autopilot, then the win popup answered by `script`; ads wait for their
/// close button (2 s countdowns).
struct RewardRun {
  e2e::RunResult run;
  int gold = -1;
  explicit RewardRun(const std::string& name) {
    auto dir = e2e::TempDir(name);
    const std::string scripts = e2e::SourceDir() + "/tests/e2e/scripts/";
    run = e2e::Run("--headless --level 1 --autopilot --seconds 50 --input " + scripts + name +
                       ".json --settings " + scripts + "ads_manual_close.json --data-dir " +
                       (dir / "data").string(),
                   dir);
    gold = StoredGold(dir / "data");
  }
  std::vector<std::string> Rewarded() const {
    std::vector<std::string> out;
    for (auto& e : e2e::OfType(run, "ad"))
      if (e["format"] == "rewarded" && e["what"] != "load" && e["what"] != "loaded")
        out.push_back(e["what"].get<std::string>() + " " + std::to_string(e["reward_id"].get<int>()));
    return out;
  }
  double ClickTime(const char* object) const {
    for (auto& e : e2e::OfType(run, "input"))
      if (e["object"] == object && e["ok"] == true) return e["t"].get<double>();
    return -1;
  }
};

TEST(AdsReward, TheTripleOfferWatchedToTheEndStoresThreeTimesThePlainReward) {
  RewardRun plain("ads_skip_plain");
  ASSERT_EQ(plain.run.exitCode, 0) << plain.run.output;
  RewardRun triple("ads_watch_triple");
  ASSERT_EQ(triple.run.exitCode, 0) << triple.run.output;

  // Watched: the interstitial of the win, then the rewarded video to its end.
  EXPECT_EQ(triple.Rewarded(), (std::vector<std::string>{"request 1", "show 1", "shown 1", "reward 1", "closed 1"}))
      << triple.run.output;
  ASSERT_GT(plain.gold, 0);
  EXPECT_EQ(triple.gold, 3 * plain.gold) << "the same win, tripled";
  EXPECT_LT(triple.ClickTime("ButtonGold"), 0) << "the plain claim never shows after the triple";

  // Skipped: the video closes without a reward and the plain claim is still there.
  auto skipped = plain.Rewarded();
  ASSERT_GE(skipped.size(), 4u) << plain.run.output;
  EXPECT_EQ(std::vector<std::string>(skipped.begin(), skipped.begin() + 4),
            (std::vector<std::string>{"request 1", "show 1", "shown 1", "closed 1"}));
  for (const std::string& what : skipped) EXPECT_NE(what, "reward 1");
  double closedAt = -1;
  for (auto& e : e2e::OfType(plain.run, "ad"))
    if (e["format"] == "rewarded" && e["what"] == "closed") closedAt = e["t"].get<double>();
  const double claimedAt = plain.ClickTime("ButtonGold");
  ASSERT_GT(claimedAt, 0) << "the plain claim was never clicked";
  EXPECT_GT(claimedAt, closedAt) << "claimed after the skipped video";
  for (auto& e : e2e::OfType(plain.run, "ad")) EXPECT_NE(e["what"], "reward") << e.dump();
}

}  // namespace
