#include <gtest/gtest.h>

#include "engine/store/key_value_store.h"
#include "tests/e2e/run_helper.h"

namespace {

/// The save record as the run left it in its store.
nlohmann::json StoredRecord(const std::filesystem::path& dataDir) {
  eng::KeyValueStore store;
  if (!store.Open((dataDir / "store.db").string())) return {};
  return nlohmann::json::parse(store.GetString("vellConfig", "null"));
}

TEST(WinFlow, FinishingLevelOneAndClaimingTheGoldStartsLevelTwo) {
  auto dir = e2e::TempDir("win-flow");
  auto data = dir / "data";
  // Long enough for level 1, the interstitial over the win popup, the claim, the free-car bar and
  // the interstitial over the next level's start (5 s each), too short to win level 2 as well.
  auto r = e2e::Run("--headless --level 1 --autopilot --seconds 56 --input " + e2e::SourceDir() +
                        "/tests/e2e/scripts/win_claim_next_level.json --data-dir " + data.string(),
                    dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  auto level = e2e::OfType(r, "level");
  ASSERT_EQ(level.size(), 3u) << "a start, the win and the next start; the run's length is tuned "
                                 "to level 1's finish time\n"
                              << r.output;
  EXPECT_EQ(level[0]["what"], "start");
  EXPECT_EQ(level[1]["what"], "win");
  EXPECT_EQ(level[1]["level"], 1);
  EXPECT_EQ(level[2]["what"], "start");
  EXPECT_EQ(level[2]["level"], 2) << "the next level plays";
  const double won = level[1]["t"].get<double>();

  // The claim is clicked by name; the clicks before it showed were refused.
  double claimed = -1;
  for (auto& e : e2e::OfType(r, "input"))
    if (e["object"] == "ButtonGold" && e["ok"] == true) {
      claimed = e["t"].get<double>();
      break;
    }
  ASSERT_GT(claimed, 0) << "ButtonGold was never clicked";
  EXPECT_GE(claimed - won, 2.0) << "the plain claim shows 2 s after the win";

  std::vector<std::pair<std::string, bool>> popups;
  for (auto& e : e2e::OfType(r, "popup")) popups.emplace_back(e["name"], e["open"]);
  ASSERT_GE(popups.size(), 3u);
  EXPECT_EQ(popups[0], std::make_pair(std::string("PopupWin"), true));
  EXPECT_EQ(popups[1], std::make_pair(std::string("PopupWin"), false));
  EXPECT_EQ(popups[2], std::make_pair(std::string("PopupFreeCar"), true));

  int coins = 0;
  for (auto& e : e2e::OfType(r, "gold"))
    if (e["t"].get<double>() < won) coins = e["total"].get<int>();
  nlohmann::json record = StoredRecord(data);
  ASSERT_TRUE(record.is_object()) << "no stored record under " << data;
  EXPECT_EQ(record["GameData"]["MaxLevel"], 2);
  EXPECT_GT(record["GameData"]["Gold"].get<int>(), coins) << "the level's gold and the coins";
  EXPECT_EQ(record["CarData"]["NumberLevel"], 1) << "one win toward the free car";
}

}  // namespace
