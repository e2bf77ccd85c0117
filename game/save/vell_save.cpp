/*
 * Loads, completes and writes the one save record held in static memory. A load parses the stored
 * text, replaces the record, adds missing nested records and then has the values repaired, writing
 * back only if something was repaired. An unreadable value is renamed to a free backup key first,
 * because the next save writes to the main key. Saves go through a batch counter, so nested
 * batches end in a single write.
 */
#include "game/save/vell_save.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/save/game_models.h"
#include "game/save/json_utils.h"
#include "game/save/vell_config_repair.h"

namespace game {

namespace {

constexpr const char* kKey = "vellConfig";

// First backup key not in use, so an earlier casualty is never overwritten.
std::string BackupKey(const eng::KeyValueStore& store) {
  std::string key = std::string(kKey) + ".corrupt";
  // Numbering starts at 2 because the first backup has no number: with ".corrupt" and ".corrupt-2"
  // taken, the result is "vellConfig.corrupt-3".
  for (int n = 2; store.HasKey(key); ++n) key = std::string(kKey) + ".corrupt-" + std::to_string(n);
  return key;
}

// Moves an unreadable value out of the way so the fresh record cannot overwrite the only copy.
void SetAside(eng::KeyValueStore& store, const std::string& why) {
  std::string backup = BackupKey(store);
  std::string what = std::string("save record \"") + kKey + "\" cannot be read " + why;
  if (store.RenameKey(kKey, backup)) {
    eng::Log::Error(what + "; its value is kept under \"" + backup +
                    "\" and the game starts from a fresh record");
  } else {
    eng::Log::Error(what + "; it could not be moved to \"" + backup +
                    "\" and the game starts from a fresh record");
  }
}

const char* TypeName(eng::KeyValueStore::ValueType type) {
  switch (type) {
    case eng::KeyValueStore::ValueType::Int: return "an integer";
    case eng::KeyValueStore::ValueType::Float: return "a real number";
    default: return "a blob";
  }
}

}  // namespace

void VellSave::LoadVellConfig() {
  eng::KeyValueStore& store = eng::KeyValueStore::Main();
  game::VellConfig loaded;
  eng::KeyValueStore::ValueType type = store.TypeOf(kKey);
  // The type is tested before GetString, so a number or blob is set aside instead of being read as
  // text.
  if (type != eng::KeyValueStore::ValueType::Absent &&
      type != eng::KeyValueStore::ValueType::Text) {
    SetAside(store, std::string("(stored as ") + TypeName(type) + ", not as text)");
  } else if (std::string text = store.GetString(kKey); !text.empty()) {
    eng::json::Error error;
    std::optional<game::VellConfig> parsed =
        JsonUtils::ParserDataFromJsonString<game::VellConfig>(text, &error);
    if (parsed)
      loaded = std::move(*parsed);
    else
      SetAside(store, error.Message());
  }
  // After an absent, empty or unreadable value `loaded` still has its defaults, so nothing of the
  // previous record outlives a load.
  VellConfig = std::move(loaded);
  // Comes before the repair, which skips nested records that are absent.
  InitData();
  if (std::string repaired = RepairVellConfig(VellConfig); !repaired.empty()) {
    eng::Log::Warning(std::string("save record \"") + kKey + "\" held values no start can use (" +
                      repaired + "); repaired and saved");
    SaveVellConfig();
  }
}

void VellSave::InitData() {
  if (!VellConfig.GameData) VellConfig.GameData.emplace();
  if (!VellConfig.CarData) VellConfig.CarData.emplace();
  if (!VellConfig.DecorData) VellConfig.DecorData.emplace();
  if (!VellConfig.SteeringData) VellConfig.SteeringData.emplace();
}

void VellSave::SaveVellConfig() {
  if (_batchDepth > 0) {
    _batchPending = true;
    return;
  }
  eng::KeyValueStore::Main().SetString(kKey, JsonUtils::ExportDataString(VellConfig));
}

VellSave::Batch::~Batch() {
  // With two nested batches the inner one lowers the depth from 2 to 1 and returns, leaving the
  // pending flag for the outer one. A batch in which nothing was saved writes nothing.
  if (--_batchDepth > 0 || !_batchPending) return;
  _batchPending = false;
  // The depth is 0 by now, so this call reaches the store instead of being held back again.
  SaveVellConfig();
}

void VellSave::SetFirst() {
  VellConfig.IsFirst = true;
  SaveVellConfig();
}

void VellSave::ResetForTests() {
  VellConfig = {};
  GameModels::CurrentLevel = 0;
  _batchDepth = 0;
  _batchPending = false;
}

}  // namespace game
