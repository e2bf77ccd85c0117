// The settings file: any overlay is refused with one line, or merges over the defaults and
// answers every typed query.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/framework/game_settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Log::SetEcho(false);
  // The overlay is read from a file, as the game reads it; removed when the run ends.
  static const struct Overlay {
    std::string path = "/tmp/stuntway-fuzz-settings-" + std::to_string(getpid());
    ~Overlay() { std::remove(path.c_str()); }
  } overlay;
  const std::string& path = overlay.path;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  if (!game::GameSettings::Load(path, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
  } else {
    for (const auto& [key, value] : game::GameSettings::Raw().items()) {
      game::GameSettings::GetString(key);
      game::GameSettings::GetInt(key);
      game::GameSettings::GetFloat(key);
      game::GameSettings::GetBool(key);
      if (value.is_object())
        for (const auto& [inner, unused] : value.items()) {
          std::string dotted = key + "." + inner;
          game::GameSettings::GetString(dotted);
          game::GameSettings::GetInt(dotted);
          game::GameSettings::GetFloat(dotted);
          game::GameSettings::GetBool(dotted);
        }
    }
  }
  game::GameSettings::Reset();
  return 0;
}
