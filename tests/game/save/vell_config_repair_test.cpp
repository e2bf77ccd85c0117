/*
 * Checks what loading does with a stored record whose values are out of range or whose stored type
 * is wrong. The tests write such a record straight into the store, load it, and compare the log,
 * the recorded writes and the resulting values. Out-of-range values are corrected and saved, while
 * a value that is not text is moved to a backup key. The last test switches between the store and
 * a raw SQLite connection on the same file, so one lets go before the other opens it.
 */
#include "game/save/vell_config_repair.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"
#include "game/save/vell_save.h"
#include "tests/game/save/save_fixture.h"

namespace game::testing {
namespace {

eng::KeyValueStore& Store() {
  return eng::KeyValueStore::Main();
}

using VellConfigRepairTest = SaveTest;

// Values that would break every later start are put right once, logged and saved.
TEST_F(VellConfigRepairTest, OutOfRangeValuesAreRepairedLoggedAndSaved) {
  // The first strings are the stored input, and the four numbers are the values expected after the
  // load.
  struct Row {
    const char* name;
    const char* gameData;   // the stored GameData
    const char* carData;    // the stored CarData
    const char* decorData;  // the stored DecorData
    const char* steering;   // the stored SteeringData
    const char* logged;     // what the one line names
    int maxLevel, carId, decorId, steeringId;
  };
  // Sound sections shared by the rows: each row spoils one value, and the ids 3, 7 and 2 from here
  // must come through unchanged wherever they are not the spoiled one.
  const char* kCar = R"({"CurrentCarId":3,"Owners":[0,3],"AdsList":[],"NumberLevel":0,"IsClaim":false})";
  const char* kDecor = R"({"CurrentDecorId":7,"Owners":[7],"AdsList":[]})";
  const char* kWheel = R"({"CurrentSteeringId":2,"Owners":[0,2],"AdsList":[]})";
  // MaxLevel is brought into 1 to 60 at the nearer end, so 999 gives 60 and -4 gives 1. Car 99 and
  // wheel 40 are listed as owned on purpose: ownership alone must not save an id that the
  // catalogue lacks. Unowned ids such as car 4 cover the opposite case, and an equipped id that
  // fails either test falls back to 0.
  const Row rows[] = {
      {"MaxLevel 0", R"({"Gold":5,"MaxLevel":0})", kCar, kDecor, kWheel, "MaxLevel 0 -> 1", 1, 3, 7, 2},
      {"MaxLevel 999", R"({"Gold":5,"MaxLevel":999})", kCar, kDecor, kWheel, "MaxLevel 999 -> 60", 60, 3, 7, 2},
      {"MaxLevel negative", R"({"Gold":5,"MaxLevel":-4})", kCar, kDecor, kWheel, "MaxLevel -4 -> 1", 1, 3, 7, 2},
      {"car not in the catalogue", R"({"Gold":5,"MaxLevel":8})",
       R"({"CurrentCarId":99,"Owners":[0,99],"AdsList":[],"NumberLevel":0,"IsClaim":false})", kDecor,
       kWheel, "CurrentCarId 99 -> 0", 8, 0, 7, 2},
      {"car not owned", R"({"Gold":5,"MaxLevel":8})",
       R"({"CurrentCarId":4,"Owners":[0],"AdsList":[],"NumberLevel":0,"IsClaim":false})", kDecor,
       kWheel, "CurrentCarId 4 -> 0", 8, 0, 7, 2},
      {"decoration not owned", R"({"Gold":5,"MaxLevel":8})", kCar,
       R"({"CurrentDecorId":12,"Owners":[7],"AdsList":[]})", kWheel, "CurrentDecorId 12 -> 0", 8, 3, 0, 2},
      {"decoration not in the catalogue", R"({"Gold":5,"MaxLevel":8})", kCar,
       R"({"CurrentDecorId":-1,"Owners":[],"AdsList":[]})", kWheel, "CurrentDecorId -1 -> 0", 8, 3, 0, 2},
      {"steering wheel not owned", R"({"Gold":5,"MaxLevel":8})", kCar, kDecor,
       R"({"CurrentSteeringId":3,"Owners":[0,2],"AdsList":[]})", "CurrentSteeringId 3 -> 0", 8, 3, 7, 0},
      {"steering wheel not in the catalogue", R"({"Gold":5,"MaxLevel":8})", kCar, kDecor,
       R"({"CurrentSteeringId":40,"Owners":[0,40],"AdsList":[]})", "CurrentSteeringId 40 -> 0", 8, 3, 7, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The loaded record outlives a row, so the previous row's state is dropped first.
    VellSave::ResetForTests();
    // IsFirst must be true here, because a record that has not been seeded yet is left as it is.
    std::string stored = std::string(R"({"GameData":)") + row.gameData + R"(,"CarData":)" +
                         row.carData + R"(,"DecorData":)" + row.decorData +
                         R"(,"SteeringData":)" + row.steering + R"(,"IsFirst":true})";
    Store().SetString("vellConfig", stored);
    // Storing the input is itself a recorded write, so it is cleared to leave only what the load
    // saves.
    ClearWrites();
    eng::LogCapture log;
    VellSave::LoadVellConfig();
    // Counts lines of every level, so a second message about a section that was sound would fail
    // here.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(row.logged)) << log.Lines()[0].msg;
    EXPECT_TRUE(log.Contains("\"vellConfig\""));
    ASSERT_EQ(Writes().size(), 1u) << "the repaired record is saved at once";
    auto json = StoredJson();
    EXPECT_EQ(json["GameData"]["MaxLevel"], row.maxLevel);
    EXPECT_EQ(json["GameData"]["Gold"], 5) << "nothing else changes";
    EXPECT_EQ(json["CarData"]["CurrentCarId"], row.carId);
    EXPECT_EQ(json["DecorData"]["CurrentDecorId"], row.decorId);
    EXPECT_EQ(json["SteeringData"]["CurrentSteeringId"], row.steeringId);

    // Repaired for good: the next start is quiet.
    log.Clear();
    ClearWrites();
    // This load reads the repaired text back. For the decoration rows it also shows that id 0 is
    // accepted although Owners does not list it; otherwise each start would repair and save again.
    VellSave::LoadVellConfig();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Writes().empty());
  }
}

TEST_F(VellConfigRepairTest, ASoundRecordAndAnUnseededOneAreLeftAlone) {
  SeedFirstRun();
  // 60 is the highest level and must pass untouched; the next test covers 61.
  GameModels::CurrentLevel = 60;
  ClearWrites();
  eng::LogCapture log;
  VellSave::LoadVellConfig();
  EXPECT_TRUE(Writes().empty());

  // Before the first-run seeding, MaxLevel 0 and an unowned car are what seeding expects.
  VellSave::ResetForTests();
  Store().SetString("vellConfig", R"({"GameData":{"Gold":0,"MaxLevel":0},"IsFirst":false})");
  ClearWrites();
  VellSave::LoadVellConfig();
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VellConfigRepairTest, ACurrentLevelOutsideTheLevelsIsClamped) {
  SeedFirstRun();
  // 61 is one past the top and becomes 60, and -3 becomes 1. The record itself is sound here, so
  // the message comes from CurrentLevel alone.
  for (int level : {61, -3}) {
    GameModels::CurrentLevel = level;
    eng::LogCapture log;
    VellSave::LoadVellConfig();
    EXPECT_EQ(GameModels::CurrentLevel, level > 0 ? 60 : 1);
    EXPECT_TRUE(log.Contains("CurrentLevel " + std::to_string(level)));
  }
}

// A "vellConfig" of another type is no record: kept aside like unreadable text, never
// overwritten by the fresh record.
TEST_F(VellConfigRepairTest, AValueStoredAsAnotherTypeIsKeptAside) {
  // The type is the SQLite type code of the literal and later picks the name that typeof must
  // return.
  struct Row {
    const char* name;
    const char* literal;  // SQL literal of the stored value
    int type;
  };
  const Row rows[] = {
      {"blob", "x'7b2249734669727374223a747275657d'", SQLITE_BLOB},
      {"integer", "300", SQLITE_INTEGER},
      {"real", "2.5", SQLITE_FLOAT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string dir = ::testing::TempDir() + "/repair-" + row.name;
    // A run that stopped early may have left its folder behind, and its rows would clash with the
    // insert below.
    std::filesystem::remove_all(dir);
    // Opening the main store on the folder sets up store.db with its kv table, which the raw
    // insert below relies on.
    ASSERT_TRUE(eng::KeyValueStore::OpenMain(dir));
    Store().OpenInMemory();  // let go of the file to write the odd value beside the store
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/store.db").c_str(), &db), SQLITE_OK);
    std::string sql = std::string("INSERT INTO kv VALUES ('vellConfig', ") + row.literal + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The raw connection is closed before the store opens the same file again.
    sqlite3_close(db);
    ASSERT_TRUE(eng::KeyValueStore::OpenMain(dir));
    VellSave::ResetForTests();

    eng::LogCapture log;
    VellSave::LoadVellConfig();
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("\"vellConfig.corrupt\""));
    // The odd value has been moved away, not copied, so the key is free for the fresh record that
    // the seeding saves next.
    EXPECT_FALSE(Store().HasKey("vellConfig"));
    SeedFirstRun();
    EXPECT_EQ(Stored(), kSeededText);
    // Lets go of the file again, so the backup can be read with a raw connection and the folder
    // removed.
    Store().OpenInMemory();

    ASSERT_EQ(sqlite3_open((dir + "/store.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The store's own text getter would not tell the stored type, so SQLite is asked directly; the
    // comparison yields 1 when the type matches.
    sqlite3_prepare_v2(db, "SELECT typeof(value) = ?1 FROM kv WHERE key = 'vellConfig.corrupt'",
                       -1, &stmt, nullptr);
    // Indexed by the SQLite type codes, which start at 1 for integer, so the first entry is a
    // filler. SQLITE_FLOAT is 2 and picks "real", the name typeof uses for it.
    const char* names[] = {"", "integer", "real", "text", "blob"};
    sqlite3_bind_text(stmt, 1, names[row.type], -1, SQLITE_STATIC);
    // Without a backup row the step would return SQLITE_DONE, so this also checks that the key
    // exists.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1) << "kept with its own type and bytes";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace game::testing
