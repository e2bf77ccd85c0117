// The input script reader: any text is refused with one line naming the file, or reads into
// actions that each carry exactly one of a time and a frame.
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Log::SetEcho(false);
  eng::input::Script script;
  std::string error;
  if (!eng::input::ParseScript(fuzz::Text(data, size), "fuzz.json", script, error)) {
    if (error.rfind("fuzz.json", 0) != 0 || error.find('\n') != std::string::npos)
      std::fprintf(stderr, "error: [%s]\n", error.c_str());
    FUZZ_CHECK(error.rfind("fuzz.json", 0) == 0 && error.find('\n') == std::string::npos);
    return 0;
  }
  for (const eng::input::ScriptAction& a : script.actions)
    FUZZ_CHECK((a.time >= 0) != (a.frame >= 0));
  return 0;
}
