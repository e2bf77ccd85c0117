/*
 * Pins down the car catalogue, the ways a car becomes owned, the free-car counter and the random
 * offer list. Apart from the catalogue test, each test calls SeedFirstRun first, which leaves car
 * 0 as the one owned car, and then drives the static CarModels calls. Results are checked both
 * through the return values and in the saved JSON under CarData. Where the number of commits
 * matters, ClearWrites() comes right before the calls and Writes() is read after them.
 */
#include "game/save/car_models.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/save/vell_save.h"
#include "tests/game/save/save_fixture.h"

namespace game::testing {
namespace {

using CarModelsTest = SaveTest;

// Keeps the order of the list, so that two shuffles can be compared as plain vectors.
std::vector<int> Ids(const std::vector<CarConfig>& cars) {
  std::vector<int> ids;
  for (const CarConfig& c : cars) ids.push_back(c.Id);
  return ids;
}

TEST_F(CarModelsTest, CatalogueIsExactlyAsTabled) {
  const int gold[] = {10000,  20000,  30000,  40000,  50000,  60000,  70000,  80000,  90000,
                      100000, 110000, 120000, 130000, 140000, 150000, 160000, 170000, 180000,
                      190000, 200000, 250000, 300000, 400000, 500000, 600000};
  // Indexed by car id: cars 0 to 15 have a level, and the nine from 16 to 24 have -1.
  const int level[] = {0,  3,  6,  9,  12, 15, 18, 21, 24, 27, 30, 33, 38,
                       41, 44, 47, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  const auto& list = CarModels::CarList();
  // Stops the test on a wrong size, because the loop indexes the list up to 24.
  ASSERT_EQ(list.size(), 25u);
  for (int id = 0; id < 25; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(list[id], (CarConfig{id, gold[id], id == 0 ? -1 : 1, level[id]}));
    // Compares addresses: GetConfig must return the catalogue's own entry, not a copy.
    EXPECT_EQ(CarModels::GetConfig(id), &list[id]);
  }
  EXPECT_EQ(CarModels::GetConfig(25), nullptr);
  EXPECT_EQ(CarModels::GetConfig(-1), nullptr);
}

TEST_F(CarModelsTest, NextFreeCarSkipsOwnedCarsAndNeverOffersCarsWithoutALevel) {
  SeedFirstRun();
  EXPECT_TRUE(CarModels::IsBuy(0));
  ASSERT_NE(CarModels::GetNextFreeCar(), nullptr);
  EXPECT_EQ(CarModels::GetNextFreeCar()->Id, 1);

  CarModels::Buy(1);
  CarModels::Buy(2);
  EXPECT_EQ(CarModels::GetNextFreeCar()->Id, 3);

  CarModels::Buy(5);  // owning a later car does not change the order
  EXPECT_EQ(CarModels::GetNextFreeCar()->Id, 3);

  // Skips car 5, bought above, since buying an owned car logs a warning.
  for (int id = 3; id <= 15; ++id)
    if (!CarModels::IsBuy(id)) CarModels::Buy(id);
  // Nine cars are still not owned, but all of them have level -1, so none is offered. The 16
  // owners are cars 0 to 15.
  EXPECT_EQ(CarModels::GetNextFreeCar(), nullptr);
  EXPECT_EQ(StoredJson()["CarData"]["Owners"].size(), 16u);
}

TEST_F(CarModelsTest, CarConfigRequireMatchesTheLevelOfANotOwnedCar) {
  SeedFirstRun();
  EXPECT_EQ(CarModels::GetCarConfigRequire(36), nullptr);  // 33 is followed by 38
  ASSERT_NE(CarModels::GetCarConfigRequire(38), nullptr);
  EXPECT_EQ(CarModels::GetCarConfigRequire(38)->Id, 12);
  EXPECT_EQ(CarModels::GetCarConfigRequire(3)->Id, 1);
  EXPECT_EQ(CarModels::GetCarConfigRequire(0), nullptr);   // car 0 is owned
  EXPECT_EQ(CarModels::GetCarConfigRequire(-1), nullptr);  // -1 marks cars no popup offers

  CarModels::Buy(12);
  EXPECT_EQ(StoredJson()["CarData"]["Owners"], nlohmann::ordered_json::parse("[0,12]"));
  EXPECT_EQ(CarModels::GetCarConfigRequire(38), nullptr);
}

TEST_F(CarModelsTest, FreeCarCounterFillsWaitsForAClaimAndStartsOver) {
  SeedFirstRun();
  struct Step {
    const char* action;
    int numberLevel;
    bool isClaim;
  };
  // The rows run in order on one save, each starting from the state the last one left. The count
  // stops at 3, a claim sets IsClaim without touching the count, and the next win clears the flag
  // and restarts at 0, not 1.
  const Step steps[] = {
      {"win", 1, false},  {"win", 2, false},
      {"win", 3, false},  {"win", 3, false},  // no claim: the full bar waits
      {"claim", 3, true}, {"win", 0, false},  // claiming calls AddNumberLevel: a new cycle
      {"win", 1, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    ClearWrites();
    if (std::string(step.action) == "claim")
      CarModels::Claim();
    else
      CarModels::AddNumberLevel();
    // Each step commits exactly once, even the win on a full bar that changes neither value.
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_EQ(StoredJson()["CarData"]["NumberLevel"], step.numberLevel);
    EXPECT_EQ(StoredJson()["CarData"]["IsClaim"], step.isClaim);
  }
}

TEST_F(CarModelsTest, WatchAdsBuysACarOnItsFirstAdAndKeepsTheEntry) {
  SeedFirstRun();
  ClearWrites();
  CarModels::WatchAds(4);
  ASSERT_EQ(Writes().size(), 1u);  // the purchase and its entry in one commit
  EXPECT_EQ(StoredJson()["CarData"]["Owners"], nlohmann::ordered_json::parse("[0,4]"));
  EXPECT_EQ(StoredJson()["CarData"]["AdsList"],
            nlohmann::ordered_json::parse(R"([{"Id":4,"NumberAds":1}])"));
  // The result is empty for a car without an entry, as car 5 shows below, so it is checked before
  // being dereferenced.
  ASSERT_TRUE(CarModels::GetWatchAds(4));
  EXPECT_EQ(CarModels::GetWatchAds(4)->NumberAds, 1);
  EXPECT_FALSE(CarModels::GetWatchAds(5));
}

TEST_F(CarModelsTest, EquipAndBadIdsAreHandledWithoutCorruptingTheRecord) {
  SeedFirstRun();
  CarModels::Buy(7);
  CarModels::EquipCar(7);
  EXPECT_EQ(StoredJson()["CarData"]["CurrentCarId"], 7);

  const std::string before = Stored();
  ClearWrites();
  // Starts after the valid purchase and equip, so it counts only the four rejected calls: one
  // warning for the duplicate and three errors for unknown ids.
  eng::LogCapture log;
  CarModels::Buy(7);        // already owned: no duplicate id
  CarModels::Buy(25);       // not in the catalogue
  CarModels::WatchAds(-3);  // not in the catalogue
  CarModels::EquipCar(99);  // not in the catalogue
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "car 7"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Stored(), before);
}

TEST_F(CarModelsTest, RandomCarsAreEveryNotOwnedCarOnceInChangingOrder) {
  SeedFirstRun();
  CarModels::Buy(3);
  CarModels::Buy(20);
  std::vector<int> expected;
  // Leaves 22 ids. Cars 16 to 24 are among them, so the random list, unlike GetNextFreeCar, also
  // offers cars without a level.
  for (int id = 0; id < 25; ++id)
    if (id != 0 && id != 3 && id != 20) expected.push_back(id);

  std::set<std::vector<int>> orders;
  for (int call = 0; call < 5; ++call) {
    std::vector<int> ids = Ids(CarModels::GetRandomCar());
    // The order is recorded before sorting; the sorted copy then proves that each car appears once
    // and none is missing.
    orders.insert(ids);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, expected);
  }
  EXPECT_GT(orders.size(), 1u);  // 22! orders: a repeat in 5 calls means no randomness

  EXPECT_FALSE(CarModels::IsFullCar());
  for (int id : expected) CarModels::Buy(id);
  EXPECT_TRUE(CarModels::GetRandomCar().empty());
  EXPECT_TRUE(CarModels::IsFullCar());
}

}  // namespace
}  // namespace game::testing
