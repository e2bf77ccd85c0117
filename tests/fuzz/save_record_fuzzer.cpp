// The save record's reader and loader: any stored text either reads into a record that writes
// back to the same record, or is set aside whole; the game always starts with a full record.
#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/save/json_utils.h"
#include "game/save/vell_save.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool once = [] {
    eng::Log::SetEcho(false);
    eng::KeyValueStore::Main().OpenInMemory();
    return true;
  }();
  (void)once;
  std::string_view text = fuzz::Text(data, size);

  eng::json::Error error;
  auto parsed = game::JsonUtils::ParserDataFromJsonString<game::VellConfig>(text, &error);
  if (parsed) {
    std::string written = game::JsonUtils::ExportDataString(*parsed);
    auto again = game::JsonUtils::ParserDataFromJsonString<game::VellConfig>(written);
    FUZZ_CHECK(again && *again == *parsed);
  } else {
    FUZZ_CHECK(!error.Reason.empty());
  }

  eng::KeyValueStore& store = eng::KeyValueStore::Main();
  store.DeleteAll();
  store.SetString("vellConfig", text);
  game::VellSave::LoadVellConfig();
  const game::VellConfig& loaded = game::VellSave::VellConfig;
  FUZZ_CHECK(loaded.GameData && loaded.CarData && loaded.DecorData && loaded.SteeringData);
  if (!parsed && !text.empty()) FUZZ_CHECK(store.GetString("vellConfig.corrupt") == text);
  game::VellSave::ResetForTests();
  return 0;
}
