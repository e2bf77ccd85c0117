/*
 * Checks the life of the saved record: seeding, loading partial or unreadable text, and reloading
 * after changes. The tests place text under "vellConfig", load it through VellSave, and compare
 * both the record in memory and the exact text left in the store. Loading a readable record must
 * not write, while each change through the models is saved at once. ResetForTests stands for a new
 * start, since the record would otherwise stay in memory between loads.
 */
#include "game/save/vell_save.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/save/car_models.h"
#include "game/save/decor_models.h"
#include "game/save/game_models.h"
#include "game/save/steering_models.h"
#include "tests/game/save/save_fixture.h"

namespace game::testing {
namespace {

eng::KeyValueStore& Store() {
  return eng::KeyValueStore::Main();
}

using VellSaveTest = SaveTest;

TEST_F(VellSaveTest, FirstRunSeedingStoresTheExactRecord) {
  SeedFirstRun();
  EXPECT_EQ(Stored(), kSeededText);
  EXPECT_EQ(GameModels::CurrentLevel, 1);
  // Buy car, SetGold, buy wheel, SetMaxLevel, SetFirst: each change saved on its own.
  EXPECT_EQ(Writes().size(), 5u);
  EXPECT_EQ(Writes().back(), kSeededText);

  // A later start finds the seeded record and seeds nothing again.
  VellSave::ResetForTests();
  ClearWrites();
  SeedFirstRun();
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(GameModels::CurrentLevel, 1);
}

TEST_F(VellSaveTest, LoadingAnEmptyStoreCreatesTheNestedRecordsWithoutSaving) {
  Store().SetString("vellConfig", "");
  ClearWrites();
  VellSave::LoadVellConfig();
  // The nested records can be absent, so a load has to create them before the models use them.
  ASSERT_TRUE(VellSave::VellConfig.GameData && VellSave::VellConfig.CarData &&
              VellSave::VellConfig.DecorData && VellSave::VellConfig.SteeringData);
  EXPECT_FALSE(VellSave::VellConfig.IsFirst);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Stored(), "");
}

TEST_F(VellSaveTest, PartialStoredRecordsLoadWithDefaultsAndAreCompletedOnTheNextSave) {
  // The last text is what must be stored after one later save, compared byte for byte, so member
  // order counts.
  struct Row {
    const char* name;
    const char* stored;
    const char* afterSetFirst;
  };
  // The second row mixes several gaps. DecorData is null and is treated like a missing section,
  // CarData has no lists and gets empty ones, and GameData has no Gold and gets 0. The unknown
  // member Future is accepted on load but is gone from the next saved text.
  const Row rows[] = {
      {"only GameData and IsFirst", R"({"GameData":{"Gold":250,"MaxLevel":4},"IsFirst":true})",
       R"({"GameData":{"Gold":250,"MaxLevel":4},)"
       R"("CarData":{"CurrentCarId":0,"Owners":[],"AdsList":[],"NumberLevel":0,"IsClaim":false},)"
       R"("DecorData":{"CurrentDecorId":0,"Owners":[],"AdsList":[]},)"
       R"("SteeringData":{"CurrentSteeringId":0,"Owners":[],"AdsList":[]},"IsFirst":true})"},
      {"any member order, unknown members, lists missing",
       R"({"IsFirst":false,"SteeringData":{"Owners":[0,2],"CurrentSteeringId":2},)"
       R"("Future":{"x":1},"CarData":{"IsClaim":true,"NumberLevel":2,"CurrentCarId":5},)"
       R"("DecorData":null,"GameData":{"MaxLevel":9}})",
       R"({"GameData":{"Gold":0,"MaxLevel":9},)"
       R"("CarData":{"CurrentCarId":5,"Owners":[],"AdsList":[],"NumberLevel":2,"IsClaim":true},)"
       R"("DecorData":{"CurrentDecorId":0,"Owners":[],"AdsList":[]},)"
       R"("SteeringData":{"CurrentSteeringId":2,"Owners":[0,2],"AdsList":[]},"IsFirst":true})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VellSave::ResetForTests();
    Store().SetString("vellConfig", row.stored);
    ClearWrites();
    eng::LogCapture log;
    VellSave::LoadVellConfig();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Writes().empty());
    // The defaults exist only in memory so far; the stored text keeps its gaps until something is
    // saved.
    EXPECT_EQ(Stored(), row.stored);
    // Car 0 is not given out by a load: ownership of it comes from the seeding, which has not run
    // here.
    EXPECT_FALSE(CarModels::IsBuy(0));
    EXPECT_EQ(DecorModels::GetData().Owners.size(), 0u);
    // Any saving call would do to complete the text; this one also turns the second row's IsFirst
    // from false to true.
    VellSave::SetFirst();
    EXPECT_EQ(Stored(), row.afterSetFirst);
  }
}

TEST_F(VellSaveTest, UnreadableStoredTextIsKeptUnderABackupKeyAndTheGameStartsFresh) {
  struct Row {
    const char* name;
    const char* stored;
    const char* where;  // part of the log line
  };
  // The offsets count from 0. The truncated text is 61 bytes long, so its error lies at the end,
  // and in the wrong member type row byte 20 is the opening quote of "300". The array and null are
  // valid JSON but not a record, so they fail at their first byte.
  const Row rows[] = {
      {"not JSON", "vellConfig=gold:300", "at byte 0"},
      {"truncated", R"({"GameData":{"Gold":300,"MaxLevel":7},"CarData":{"Owners":[0,)",
       "at byte 61"},
      {"wrong member type", R"({"GameData":{"Gold":"300","MaxLevel":7},"IsFirst":true})",
       "at byte 20 (member GameData.Gold)"},
      {"wrong element type", R"({"CarData":{"AdsList":[{"Id":1,"NumberAds":true}]}})",
       "(member CarData.AdsList[0].NumberAds)"},
      {"not an object", "[1,2,3]", "at byte 0"},
      {"null", "null", "at byte 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Removes the previous row's backup too. With it in place the next one would go under a
    // numbered key, and the check of "vellConfig.corrupt" would see the older text.
    Store().DeleteAll();
    VellSave::ResetForTests();
    Store().SetString("vellConfig", row.stored);
    eng::LogCapture log;
    VellSave::LoadVellConfig();
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "\"vellConfig\""), 1);
    EXPECT_TRUE(log.Contains(row.where)) << log.Lines()[0].msg;
    EXPECT_EQ(Store().GetString("vellConfig.corrupt"), row.stored);
    EXPECT_FALSE(Store().HasKey("vellConfig"));
    // Nothing readable is salvaged from the bad text: even the row with a valid MaxLevel of 7
    // starts from default sections.
    EXPECT_EQ(VellSave::VellConfig,
              (VellConfig{GameData{}, CarData{}, DecorData{}, SteeringData{}, false}));
    // The fresh record is seeded like a first run and replaces nothing but the bad text.
    SeedFirstRun();
    EXPECT_EQ(Stored(), kSeededText);
    EXPECT_EQ(Store().GetString("vellConfig.corrupt"), row.stored);
  }
}

TEST_F(VellSaveTest, ALaterCorruptionDoesNotOverwriteAnEarlierBackup) {
  Store().SetString("vellConfig", "{first");
  eng::LogCapture log;
  VellSave::LoadVellConfig();
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "kept under \"vellConfig.corrupt\""), 1);
  log.Clear();
  // The first load removed the bad text from the main key, so this stands for a separate, later
  // corruption.
  Store().SetString("vellConfig", "{second");
  VellSave::LoadVellConfig();
  EXPECT_TRUE(log.Contains("\"vellConfig.corrupt-2\""));
  EXPECT_EQ(Store().GetString("vellConfig.corrupt"), "{first");
  // A taken backup key is passed over and the next one gets the suffix -2, so both texts survive.
  EXPECT_EQ(Store().GetString("vellConfig.corrupt-2"), "{second");

  // Nothing left to back up: a reload is quiet.
  log.Clear();
  VellSave::LoadVellConfig();
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VellSaveTest, ReloadingDiscardsNothingBecauseEveryChangeWasSaved) {
  SeedFirstRun();
  GameModels::SetGold(1200);
  CarModels::WatchAds(4);
  CarModels::EquipCar(4);
  DecorModels::WatchAds(12);
  SteeringModels::Buy(2);
  SteeringModels::EquipSteering(2);
  CarModels::AddNumberLevel();
  // A copy of the record, not a reference, since the load below rewrites the record that it is
  // compared with.
  const VellConfig before = VellSave::VellConfig;
  const std::string stored = Stored();
  ClearWrites();

  game::CarData& car = CarModels::GetCarData();
  // The load has to fill the existing car record in place. Replacing the object would leave the
  // reference above dangling, which the address check below would show.
  VellSave::LoadVellConfig();
  EXPECT_EQ(VellSave::VellConfig, before);
  EXPECT_EQ(Stored(), stored);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(&car, &CarModels::GetCarData());  // a reference taken before a load sees the new one
  EXPECT_EQ(car.CurrentCarId, 4);
}

}  // namespace
}  // namespace game::testing
