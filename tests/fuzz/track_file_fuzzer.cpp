// The track file reader: text is refused with a reason, or reads into a description that
// writes back and reads again to the same description.
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/track/racetrack_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Log::SetEcho(false);
  game::RacetrackDesc desc;
  eng::json::Error error;
  if (!game::RacetrackFile::Parse(fuzz::Text(data, size), desc, &error)) {
    FUZZ_CHECK(!error.Reason.empty());
    return 0;
  }
  nlohmann::ordered_json json = game::RacetrackFile::ToJson(desc);
  game::RacetrackDesc again;
  FUZZ_CHECK(game::RacetrackFile::FromJson(json, again, &error));
  FUZZ_CHECK(game::RacetrackFile::ToJson(again) == json);
  return 0;
}
