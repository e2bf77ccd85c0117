// The main scene with a chosen save record, and taps on the shops' objects by path.
#pragma once

#include <string>

#include "engine/core/trace.h"
#include "engine/tween/tween.h"
#include "game/ads/ads_manager.h"
#include "game/save/car_models.h"
#include "game/save/steering_models.h"
#include "game/save/vell_save.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {

class ShopTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    eng::Tweens::Install();
  }
  /// MainScene at level 3 with this stored record (JSON members of the record besides
  /// "IsFirst"; the starting car and wheel are owned as after the first run), one frame run.
  static void Open(const std::string& members) {
    eng::KeyValueStore::Main().SetString("vellConfig", "{" + members + R"(,"IsFirst":true})");
    game::VellSave::LoadVellConfig();
    if (!game::CarModels::IsBuy(0)) game::CarModels::Buy(0);
    if (!game::SteeringModels::IsBuy(0)) game::SteeringModels::Buy(0);
    game::GameModels::CurrentLevel = 3;
    eng::SceneManager::LoadScene(game::MainSceneName);
    Frames(1);
  }
  static bool Shown(const std::string& path) { return eng::GameObject::Find(path) != nullptr; }
  /// A tap on the centre of the active object at `path`.
  static void Tap(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path << " is not shown";
    eng::Vector2 at = Centre(path);
    Down(at);
    Up(at);
  }
  static std::string TextOf(const std::string& path) {
    eng::GameObject* go = eng::GameObject::Find(path);
    auto* t = go ? go->GetComponent<eng::ui::Text>() : nullptr;
    return t ? t->text : "(no label at " + path + ")";
  }
  /// What the ad manager would deliver for the video it was last asked for.
  static void Grant(int id) { game::AdsManager::Instance()->RewardCallback(id); }
  static int StoredGold() { return Stored()["GameData"]["Gold"].get<int>(); }
  /// Writes of the record in `trace`.
  static int RecordWrites(const eng::TraceCapture& trace) {
    int n = 0;
    for (auto& e : trace.OfType("kv_write"))
      if (e["key"] == "vellConfig") ++n;
    return n;
  }
};

}  // namespace test
