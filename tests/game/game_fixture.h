// A fresh engine, an empty in-memory store and a fresh save record for each test, with the
// game's scenes and templates registered.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "game/flow/splash_manager.h"
#include "game/framework/game_settings.h"
#include "game/save/game_models.h"
#include "game/save/vell_save.h"
#include "game/scenes/scenes.h"
#include "tests/support/fresh_test.h"

namespace test {

class GameFixture : public FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    std::string error;
    ASSERT_TRUE(game::GameSettings::Load("", error)) << error;
    game::RegisterTemplates();
    game::RegisterScenes();
  }
  /// The record as stored, parsed.
  static nlohmann::json Stored() {
    return nlohmann::json::parse(eng::KeyValueStore::Main().GetString("vellConfig", "{}"));
  }
  /// Runs frames until the given scene is loaded (at most `limit` frames); returns the count.
  static int RunUntilScene(const std::string& name, int limit = 400) {
    int frames = 0;
    while (eng::SceneManager::GetActiveScene().name != name && frames < limit) {
      eng::Engine::Tick(1.0f / 60.0f);
      ++frames;
    }
    return frames;
  }
};

}  // namespace test
