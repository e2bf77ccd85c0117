// Decorations and steering wheels: catalogues and the rewarded-ad unlocking.
#include <string>

#include "engine/core/log.h"
#include "game/save/decor_models.h"
#include "game/save/steering_models.h"
#include "tests/game/save/save_fixture.h"

namespace game::testing {
namespace {

using nlohmann::ordered_json;
using ItemModelsTest = SaveTest;

// The sampled decoration rows follow one price rule, 5000 + 1000 * id, so id 19 gives 24000 and id
// 33 gives 38000. Most of the samples sit at either side of a step in the ad count, such as ids 24
// and 25, where it goes from 5 to 6.
TEST_F(ItemModelsTest, CataloguesAreExactlyAsTabled) {
  const auto& decor = DecorModels::DecorList();
  ASSERT_EQ(decor.size(), 34u);
  struct Row {
    int id, gold, ads;
  };
  const Row decorRows[] = {{0, 5000, 1},   {4, 9000, 1},   {5, 10000, 2},  {9, 14000, 2},
                           {10, 15000, 3}, {19, 24000, 4}, {24, 29000, 5}, {25, 30000, 6},
                           {29, 34000, 6}, {30, 35000, 7}, {33, 38000, 7}};
  for (const Row& r : decorRows) EXPECT_EQ(decor[r.id], (DecorConfig{r.id, r.gold, r.ads}));
  // The rows above index the list by id, which is right only while position and id agree, so the
  // whole list is checked for it.
  for (int id = 0; id < 34; ++id) EXPECT_EQ(decor[id].Id, id);
  // 34 is the first id past the end and must give a null config, not a neighbour's.
  EXPECT_EQ(DecorModels::GetConfig(34), nullptr);

  const auto& wheels = SteeringModels::SteeringList();
  ASSERT_EQ(wheels.size(), 5u);
  // Wheel 0 has no price and no ads because the first-run seeding hands it out; the price rule of
  // 10000 * id with one ad starts at wheel 1.
  EXPECT_EQ(wheels[0], (SteeringConfig{0, 0, 0}));
  for (int id = 1; id < 5; ++id) EXPECT_EQ(wheels[id], (SteeringConfig{id, 10000 * id, 1}));
}

TEST_F(ItemModelsTest, DecorationNeedingTwoAdsIsBoughtOnTheSecond) {
  SeedFirstRun();
  ClearWrites();
  // Decoration 7 needs two ads, so this first one is only counted: the entry is saved with
  // NumberAds 1 while Owners stays empty.
  DecorModels::WatchAds(7);
  EXPECT_EQ(Writes().size(), 1u);
  EXPECT_EQ(StoredJson()["DecorData"]["AdsList"],
            ordered_json::parse(R"([{"Id":7,"NumberAds":1}])"));
  EXPECT_EQ(StoredJson()["DecorData"]["Owners"], ordered_json::array());
  EXPECT_FALSE(DecorModels::IsBuy(7));

  ClearWrites();
  DecorModels::WatchAds(7);
  EXPECT_EQ(Writes().size(), 1u);  // the purchase and the counted ad in one commit
  // The entry stays after the purchase with its full count, so ownership is read from Owners and
  // not from a missing entry.
  EXPECT_EQ(StoredJson()["DecorData"]["AdsList"],
            ordered_json::parse(R"([{"Id":7,"NumberAds":2}])"));
  EXPECT_EQ(StoredJson()["DecorData"]["Owners"], ordered_json::parse("[7]"));
  EXPECT_TRUE(DecorModels::IsBuy(7));
  EXPECT_EQ(DecorModels::GetWatchAds(7)->NumberAds, 2);

  DecorModels::EquipDecor(7);
  EXPECT_EQ(StoredJson()["DecorData"]["CurrentDecorId"], 7);
}

TEST_F(ItemModelsTest, WheelNeedingOneAdIsBoughtWithItsEntryInOneCommit) {
  SeedFirstRun();
  ClearWrites();
  SteeringModels::WatchAds(3);
  // One commit: a crash can never keep the purchase without its ad.
  ASSERT_EQ(Writes().size(), 1u);
  // The seeding already owns wheel 0, so the new wheel is appended after it.
  EXPECT_EQ(StoredJson()["SteeringData"]["Owners"], ordered_json::parse("[0,3]"));
  EXPECT_EQ(StoredJson()["SteeringData"]["AdsList"],
            ordered_json::parse(R"([{"Id":3,"NumberAds":1}])"));

  SteeringModels::EquipSteering(3);
  EXPECT_EQ(StoredJson()["SteeringData"]["CurrentSteeringId"], 3);
}

TEST_F(ItemModelsTest, BadIdsAreRefusedWithAMessageAndNoWrite) {
  SeedFirstRun();
  const std::string before = Stored();
  ClearWrites();
  eng::LogCapture log;
  DecorModels::WatchAds(34);
  DecorModels::Buy(-1);
  DecorModels::EquipDecor(40);
  SteeringModels::WatchAds(5);
  SteeringModels::Buy(0);  // owned since the first run
  SteeringModels::EquipSteering(-2);
  // Five ids lie outside the catalogues: 34, -1 and 40 for decorations, 5 and -2 for wheels. Wheel
  // 0 exists but is owned, which is a warning, so it is counted apart.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 5);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "already owned"), 1);
  // An empty write list also rules out a save of unchanged text, which comparing the stored text
  // alone would miss.
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Stored(), before);
}

}  // namespace
}  // namespace game::testing
