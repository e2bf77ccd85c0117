// The ad-focus response: any downloaded body leaves the flag on only for a JSON object whose
// "ads_focus" is true, and every line it logs is one line.
#include <string>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/ads/vell_execute.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Log::SetEcho(false);
  eng::net::Response finished;
  finished.status = 200;
  finished.url = "https://ads.test/focus.json";
  finished.body.assign(reinterpret_cast<const char*>(data), size);

  VellGame::VellExecute focus;
  {
    eng::LogCapture log;
    focus.OnAdFocusResponse(VellGame::HTTPResponseCallback(finished));
    for (const auto& line : log.Lines()) FUZZ_CHECK(!line.msg.empty() && line.msg.find('\n') == std::string::npos);
  }

  eng::json::Json doc;
  const bool on = eng::json::Parse(fuzz::Text(data, size), doc) && doc.is_object() && doc.contains("ads_focus") &&
                  doc["ads_focus"].is_boolean() && doc["ads_focus"].get<bool>();
  FUZZ_CHECK(focus.IsAdFocus() == on);
  return 0;
}
