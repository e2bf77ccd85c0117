// The level file reader: text is refused with a reason, or reads into a level that the level
// generator's writer writes back to a file that reads to the same level.
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/level/level_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Log::SetEcho(false);
  game::LevelDesc level;
  game::LevelFileError error;
  if (!game::LevelFile::Parse(fuzz::Text(data, size), level, &error)) {
    FUZZ_CHECK(!error.Reason.empty());
    return 0;
  }
  nlohmann::ordered_json json = game::LevelFile::ToJson(level);
  game::LevelDesc again;
  FUZZ_CHECK(game::LevelFile::Parse(game::LevelFile::Write(level), again, &error));
  FUZZ_CHECK(game::LevelFile::ToJson(again) == json);
  return 0;
}
