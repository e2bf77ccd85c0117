// The road template reader: text is refused with a reason, or its objects are made (models
// that are not there are refused the same way).
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/track_mesh/racetrack_template_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Log::SetEcho(false);
  game::RacetrackTemplateDesc desc;
  eng::json::Error error;
  if (!game::RacetrackTemplateFile::Parse(fuzz::Text(data, size), desc, &error)) {
    FUZZ_CHECK(!error.Reason.empty());
    return 0;
  }
  eng::GameObject* root = eng::GameObject::Create("Template");
  if (!game::RacetrackTemplateFile::Build(desc, *root, &error)) FUZZ_CHECK(!error.Reason.empty());
  eng::Engine::Reset();
  eng::Resources::Reset();
  return 0;
}
