/*
 * Plays a scripted purchase on a seeded record and checks both of its results: the car spawned in
 * the trace and the record left in the store. The one test body runs once per script name, so
 * touch and pad must end in the same state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/store/key_value_store.h"
#include "tests/e2e/run_helper.h"

namespace {

// Opening the shop, choosing car 7 and buying it, by tapping and by the gamepad's focus.
class ShopRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ShopRun, ACarBoughtInTheCarShopIsOwnedAndEquippedInTheStoredRecord) {
  // The script name keeps the two runs' directories apart; within one process the id in the path
  // is the same.
  auto dir = e2e::TempDir(std::string("shop-buy-") + GetParam());
  auto data = dir / "data";
  std::filesystem::create_directories(data);
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open((data / "store.db").string()));
    store.SetString("vellConfig",
                    R"({"GameData":{"Gold":100000,"MaxLevel":5},)"
                    R"("CarData":{"CurrentCarId":0,"Owners":[0]},)"
                    R"("SteeringData":{"CurrentSteeringId":0,"Owners":[0]},"IsFirst":true})");
  }
  auto r = e2e::Run("--headless --level 3 --seconds 5 --input " + e2e::SourceDir() +
                        "/tests/e2e/scripts/" + GetParam() + ".json --data-dir " + data.string() +
                        " --screenshot " + (dir / "shop.png").string(),
                    dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& e : e2e::OfType(r, "input"))
    EXPECT_EQ(e["ok"], true) << e.dump() << "\n" << r.output;

  std::vector<int> spawned;
  for (auto& e : e2e::OfType(r, "car_spawned")) spawned.push_back(e["id"].get<int>());
  ASSERT_FALSE(spawned.empty());
  // A run may spawn several cars, so only the last has to be the bought one.
  EXPECT_EQ(spawned.back(), 7) << "the bought car stands at the start line";

  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open((data / "store.db").string()));
  // The fallback text parses to a JSON null, which the next check reports.
  auto record = nlohmann::json::parse(store.GetString("vellConfig", "null"));
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["GameData"]["Gold"], 100000 - 80000);
  EXPECT_EQ(record["CarData"]["CurrentCarId"], 7);
  auto owners = record["CarData"]["Owners"].get<std::vector<int>>();
  // Counting catches a car listed twice as well as one missing.
  EXPECT_EQ(std::count(owners.begin(), owners.end(), 7), 1);
}

INSTANTIATE_TEST_SUITE_P(ByTouchAndPad, ShopRun,
                         ::testing::Values("buy_car_seven", "pad_buy_car_seven"));

}  // namespace
