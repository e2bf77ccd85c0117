#include "game/save/vell_save.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/save/game_models.h"
#include "game/save/json_utils.h"

namespace game {

namespace {

constexpr const char* kKey = "vellConfig";

// First backup key not in use, so an earlier casualty is never overwritten.
std::string BackupKey(const eng::KeyValueStore& store) {
  std::string key = std::string(kKey) + ".corrupt";
  for (int n = 2; store.HasKey(key); ++n) key = std::string(kKey) + ".corrupt-" + std::to_string(n);
  return key;
}

// Moves unreadable text out of the way so the fresh record cannot overwrite the only copy.
void SetAside(eng::KeyValueStore& store, const std::string& text, const eng::json::Error& error) {
  std::string backup = BackupKey(store);
  std::string what = std::string("save record \"") + kKey + "\" cannot be read " + error.Message();
  if (store.SetString(backup, text) && store.DeleteKey(kKey)) {
    eng::Log::Error(what + "; its text is kept under \"" + backup +
                    "\" and the game starts from a fresh record");
  } else {
    eng::Log::Error(what + "; it could not be copied to \"" + backup +
                    "\" and the game starts from a fresh record");
  }
}

}  // namespace

void VellSave::LoadVellConfig() {
  eng::KeyValueStore& store = eng::KeyValueStore::Main();
  std::string text = store.GetString(kKey);
  game::VellConfig loaded;
  if (!text.empty()) {
    eng::json::Error error;
    std::optional<game::VellConfig> parsed =
        JsonUtils::ParserDataFromJsonString<game::VellConfig>(text, &error);
    if (parsed)
      loaded = std::move(*parsed);
    else
      SetAside(store, text, error);
  }
  VellConfig = std::move(loaded);
  InitData();
}

void VellSave::InitData() {
  if (!VellConfig.GameData) VellConfig.GameData.emplace();
  if (!VellConfig.CarData) VellConfig.CarData.emplace();
  if (!VellConfig.DecorData) VellConfig.DecorData.emplace();
  if (!VellConfig.SteeringData) VellConfig.SteeringData.emplace();
}

void VellSave::SaveVellConfig() {
  eng::KeyValueStore::Main().SetString(kKey, JsonUtils::ExportDataString(VellConfig));
}

void VellSave::SetFirst() {
  VellConfig.IsFirst = true;
  SaveVellConfig();
}

void VellSave::ResetForTests() {
  VellConfig = {};
  GameModels::CurrentLevel = 0;
}

}  // namespace game
