/*
 * Starts the game twice on one data directory and compares what the traces show. The first run
 * finds no directory and must create it, go through the splash and seed the record; the second
 * must reach the main scene almost at once.
 */
#include <gtest/gtest.h>

#include "tests/e2e/run_helper.h"

TEST(Startup, EmptyDataDirRunsTheSplashSeedsTheRecordAndLoadsLevelOne) {
  auto dir = e2e::TempDir("startup");
  auto r = e2e::Run("--headless --frames 240 --data-dir " + (dir / "data").string(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto scenes = e2e::OfType(r, "scene_loaded");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "SplashScene");
  EXPECT_EQ(scenes[1]["name"], "MainScene");
  EXPECT_EQ(scenes[1]["frame"], 222) << "the bar's 221st step, one per frame after the first";
  std::set<std::string> keys;
  for (auto& e : e2e::OfType(r, "kv_write")) keys.insert(e["key"].get<std::string>());
  for (const char* k : {"sound", "music", "vibration", "vellConfig"}) EXPECT_TRUE(keys.count(k)) << k;
  auto cars = e2e::OfType(r, "car_spawned");
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_EQ(cars[0]["id"], 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "store.db"));

  // The second run finds the record and does not seed again.
  auto again = e2e::Run("--headless --level 5 --frames 5 --data-dir " + (dir / "data").string(), dir);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  auto scenes2 = e2e::OfType(again, "scene_loaded");
  ASSERT_EQ(scenes2.size(), 2u);
  EXPECT_LE(scenes2[1]["frame"].get<int>(), 2);
  // Other keys may be written again; a write of "sound" is taken as the sign of a second seeding.
  for (auto& e : e2e::OfType(again, "kv_write")) EXPECT_NE(e["key"], "sound");
}
