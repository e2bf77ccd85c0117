/*
 * Seeds a store with gold 0 and five levels reached, runs the game on it as a child process with
 * scripted input, and checks the event trace it leaves. The checks follow the player's path: the
 * clicks, the map popup, the chosen level, the ad request and the level that starts.
 */
#include <gtest/gtest.h>

#include "engine/store/key_value_store.h"
#include "tests/e2e/run_helper.h"

namespace {

TEST(MapFlow, FromTheMenuTheMapStartsAnUnlockedLevel) {
  auto dir = e2e::TempDir("map-flow");
  auto data = dir / "data";
  std::filesystem::create_directories(data);
  {
    // The scope ends this store's life before the child process opens the same file.
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open((data / "store.db").string()));
    store.SetString("vellConfig", R"({"GameData":{"Gold":0,"MaxLevel":5},"IsFirst":true})");
  }
  auto r = e2e::Run("--headless --level 5 --seconds 6 --input " + e2e::SourceDir() +
                        "/tests/e2e/scripts/map_choose_level.json --data-dir " + data.string(),
                    dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::vector<std::string> clicked;
  for (auto& e : e2e::OfType(r, "input"))
    if (e["ok"] == true && e.contains("object")) clicked.push_back(e["object"]);
  ASSERT_GE(clicked.size(), 3u) << r.output;
  EXPECT_EQ(clicked[0], "ButtonMap");

  auto popups = e2e::OfType(r, "popup");
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(popups[0]["name"], "PopupMap");
  EXPECT_EQ(popups[0]["open"], true);

  auto chosen = e2e::OfType(r, "level_chosen");
  ASSERT_EQ(chosen.size(), 1u) << "the locked level 7 was not taken";
  EXPECT_EQ(chosen[0]["level"], 3);
  bool interstitial = false;
  for (auto& e : e2e::OfType(r, "ad"))
    interstitial |= e["what"] == "request" && e["t"].get<double>() <= chosen[0]["t"].get<double>();
  EXPECT_TRUE(interstitial) << "an interstitial is asked for before the level loads";

  auto loads = e2e::OfType(r, "scene_loaded");
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads.back()["name"], "MainScene");
  auto level = e2e::OfType(r, "level");
  // Exactly one event: level 5 from the command line logs no start of its own, only the level
  // chosen on the map does.
  ASSERT_EQ(level.size(), 1u) << r.output;
  EXPECT_EQ(level[0]["what"], "start");
  EXPECT_EQ(level[0]["level"], 3) << "level 3 starts";
}

}  // namespace
