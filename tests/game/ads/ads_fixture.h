// An AdsManager (and the launch objects) as the scenes build them, with the SDK stand-ins
// configured from the settings; helpers to read the trace by event type.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/ui/button.h"
#include "game/ads/ad_sdk_settings.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/cloud_execute.h"
#include "game/framework/game_settings.h"
#include "game/scenes/ad_objects.h"
#include "tests/game/game_fixture.h"

namespace test {

class AdsTest : public GameFixture {
 protected:
  /// Configures the SDKs from the settings (as Boot does), then makes the manager.
  static void StartManager() {
    game::CloudExecute::isCloudInitialized = true;  // the ad events are gated on it
    game::AdSdkSettings::Configure();
    game::BuildAdsManager();
  }
  static void Set(std::string_view key, nlohmann::ordered_json value) {
    game::GameSettings::Set(key, std::move(value));
  }
  static game::AdsManager* Ads() { return game::AdsManager::Instance(); }
  static void Run(float seconds) { eng::Engine::RunSeconds(seconds); }
  static void Frames(int n) { eng::Engine::RunFrames(n); }
  /// Clicks an interface object's button as a tap would.
  static bool Click(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    if (!go) return false;
    go->GetComponent<eng::ui::Button>()->onClick.Invoke();
    return true;
  }
  /// Names of the events of one type ("attribution", "analytics") in order.
  std::vector<std::string> Names(const char* type, std::string_view prefix = {}) const {
    std::vector<std::string> out;
    for (auto& e : trace.OfType(type)) {
      const std::string& n = e["name"].AsString();
      if (n.starts_with(prefix)) out.push_back(n);
    }
    return out;
  }
  /// The "what" of the ad events of one format, in order.
  std::vector<std::string> Ad(const char* format) const {
    std::vector<std::string> out;
    for (auto& e : trace.OfType("ad"))
      if (e["format"].AsString() == format) out.push_back(e["what"].AsString());
    return out;
  }
  int CountAd(const char* format, const char* what) const {
    int n = 0;
    for (const std::string& w : Ad(format)) n += w == what;
    return n;
  }
  eng::TraceCapture trace;
};

}  // namespace test
