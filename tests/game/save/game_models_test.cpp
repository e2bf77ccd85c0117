/*
 * Checks how gold, the highest unlocked level and the controller choice change and where they are
 * kept. The gold and level tests set a starting value directly in GetGameData(), make one
 * GameModels call, then compare the value in memory with the saved JSON and count the commits.
 */
#include "game/save/game_models.h"

#include <limits>

#include "engine/store/key_value_store.h"
#include "game/save/cache_utils.h"
#include "game/save/vell_save.h"
#include "tests/game/save/save_fixture.h"

namespace game::testing {
namespace {

using GameModelsTest = SaveTest;

TEST_F(GameModelsTest, SetGoldAddsClampsAtZeroAndSaves) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Row {
    int balance, change, expected;
  };
  // In the last row the sum would be 95 past the largest int, so the balance must stop at kMax
  // instead of overflowing.
  const Row rows[] = {
      {300, -500, 0},                                     // spending more than owned leaves 0
      {300, -300, 0},        {300, 200, 500}, {0, 0, 0},  // the seeding's SetGold(0) still saves
      {kMax - 5, 100, kMax},
  };
  SeedFirstRun();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.balance);
    GameModels::GetGameData().Gold = row.balance;
    ClearWrites();
    GameModels::SetGold(row.change);
    EXPECT_EQ(GameModels::GetGameData().Gold, row.expected);
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(StoredJson()["GameData"]["Gold"], row.expected);
  }
}

TEST_F(GameModelsTest, SetMaxLevelUnlocksOnlyFromTheHighestLevelAndStopsAt60) {
  struct Row {
    const char* name;
    int current, max, expected;
    bool writes;
  };
  // A level is unlocked only when current equals max. At 60 the value stays put but is still
  // written, unlike the replay row, which writes nothing.
  const Row rows[] = {
      {"first run", 0, 0, 1, true},
      {"winning the highest level", 7, 7, 8, true},
      {"replaying level 3 with 7 unlocked", 3, 7, 7, false},
      {"winning level 59", 59, 59, 60, true},
      {"winning level 60", 60, 60, 60, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VellSave::LoadVellConfig();
    GameModels::GetGameData().MaxLevel = row.max;
    // Saves the starting value so that the store agrees with memory; the replay row makes no write
    // of its own and must still read 7 there.
    VellSave::SaveVellConfig();
    const std::string before = Stored();
    GameModels::CurrentLevel = row.current;
    ClearWrites();
    GameModels::SetMaxLevel();
    EXPECT_EQ(GameModels::GetGameData().MaxLevel, row.expected);
    EXPECT_EQ(StoredJson()["GameData"]["MaxLevel"], row.expected);
    EXPECT_EQ(Writes().size(), row.writes ? 1u : 0u);
    if (!row.writes) {
      EXPECT_EQ(Stored(), before);
    }
  }
}

TEST_F(GameModelsTest, ControllerIndexIsZeroUntilSetAndLivesUnderItsOwnKey) {
  EXPECT_EQ(CacheUtils::GetControllerIndex(), 0);
  CacheUtils::SetController(1);
  EXPECT_EQ(CacheUtils::GetControllerIndex(), 1);
  EXPECT_EQ(eng::KeyValueStore::Main().GetInt("controller"), 1);
  // Writes() stays empty because the controller index bypasses the JSON save record.
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
}  // namespace game::testing
