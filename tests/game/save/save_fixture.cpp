/*
 * Gives save tests a recorder of what reaches the store under "vellConfig" and a way to seed a
 * first run. SetUp registers a trace listener that reads the text back on each matching write
 * event, and TearDown removes it again. The seeding goes through the same model calls as the game,
 * so it shows up in the recorded writes.
 */
#include "tests/game/save/save_fixture.h"

#include "engine/core/trace.h"
#include "engine/store/key_value_store.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"
#include "game/save/steering_models.h"
#include "game/save/vell_save.h"

namespace game::testing {

void SaveTest::SetUp() {
  FreshTest::SetUp();
  _listener = eng::Trace::AddListener([this](const eng::Trace::Json& e) {
    if (e["type"] == "kv_write" && e["key"] == "vellConfig") _writes.push_back(Stored());
  });
}

void SaveTest::TearDown() {
  // The listener captures this, so it has to be gone before the fixture is destroyed.
  eng::Trace::RemoveListener(_listener);
  FreshTest::TearDown();
}

std::string SaveTest::Stored() {
  return eng::KeyValueStore::Main().GetString("vellConfig");
}

nlohmann::ordered_json SaveTest::StoredJson() {
  return nlohmann::ordered_json::parse(Stored());
}

void SaveTest::SeedFirstRun() {
  VellSave::LoadVellConfig();
  // A record already marked by SetFirst is only loaded, so a second call writes nothing. The mark
  // is set last, once the other seeding steps are done.
  if (!VellSave::VellConfig.IsFirst) {
    CarModels::Buy(0);
    GameModels::SetGold(0);
    SteeringModels::Buy(0);
    GameModels::SetMaxLevel();
    VellSave::SetFirst();
  }
  // Set outside the branch, because a later start needs its current level from the loaded record
  // too.
  GameModels::CurrentLevel = GameModels::GetGameData().MaxLevel;
}

}  // namespace game::testing
