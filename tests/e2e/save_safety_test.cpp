/*
 * Runs the game on saves it cannot write, cannot create or cannot use as they stand, and checks
 * what the trace reports and what is left on disk. Args points the binary at a prepared data
 * directory, while its trace and output go to the run directory above it. The tests that need an
 * immutable file or a mounted disk skip themselves where these cannot be set up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/key_value_store.h"
#include "tests/e2e/run_helper.h"
#include "tests/engine/store/small_disk.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Args(const std::filesystem::path& data, int frames = 30) {
  return "--headless --frames " + std::to_string(frames) + " --data-dir " + data.string();
}

TEST(SaveSafety, AReadOnlySaveIsPlayedFromAndNeverReplaced) {
  auto dir = e2e::TempDir("rosave");
  auto data = dir / "data";
  auto seed = e2e::Run(Args(data, 240), dir);
  ASSERT_EQ(seed.exitCode, 0) << seed.output;
  auto store = data / "store.db";
  // The immutable flag stops root as well, which plain permission bits would not.
  if (std::system(("chattr +i '" + store.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot make the save immutable here (needs root and chattr)";
  const std::string bytes = ReadFile(store);

  auto r = e2e::Run(Args(data, 240), dir);
  // Cleared before an assertion can leave the test, because an immutable file could not be removed
  // with its run directory.
  std::system(("chattr -i '" + store.string() + "'").c_str());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto notices = e2e::OfType(r, "save_notice");
  ASSERT_EQ(notices.size(), 1u) << "once, though the menu scene is built after the splash";
  EXPECT_EQ(notices[0]["title"], "PROGRESS CANNOT BE SAVED");
  EXPECT_EQ(e2e::OfType(r, "scene_loaded").back()["name"], "MainScene");
  // Comparing inside EXPECT_TRUE keeps the binary content out of a failure message.
  EXPECT_TRUE(ReadFile(store) == bytes) << "the save changed";
  EXPECT_FALSE(std::filesystem::exists(data / "store.db.corrupt-1"));
}

TEST(SaveSafety, AFreshDataDirOnAFullDiskLeavesNoEmptySave) {
  auto dir = e2e::TempDir("fulldisk");
  test_support::SmallDisk disk(dir / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  std::filesystem::create_directories(disk.Dir() / "data");
  disk.Fill();
  // The trace is written to dir, outside the full disk, so the run can still be recorded.
  auto r = e2e::Run(Args(disk.Dir() / "data"), dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto notices = e2e::OfType(r, "save_notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0]["text"].get<std::string>().find("full"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(disk.Dir() / "data" / "store.db"));
}

TEST(SaveSafety, ARecordNoStartCanUseIsRepairedOnce) {
  auto dir = e2e::TempDir("repair");
  auto data = dir / "data";
  std::filesystem::create_directories(data);
  {
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open((data / "store.db").string()));
    store.SetString("vellConfig",
                    R"({"GameData":{"Gold":700,"MaxLevel":999},)"
                    R"("CarData":{"CurrentCarId":99,"Owners":[0,99],"AdsList":[],"NumberLevel":0,"IsClaim":false},)"
                    R"("DecorData":{"CurrentDecorId":0,"Owners":[],"AdsList":[]},)"
                    R"("SteeringData":{"CurrentSteeringId":0,"Owners":[0],"AdsList":[]},"IsFirst":true})");
  }
  // Both starts use the same directory. The first must log the repair and store its result, so the
  // second finds car 0 in the record and logs nothing.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first start" : "later start");
    auto r = e2e::Run(Args(data, 240), dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto cars = e2e::OfType(r, "car_spawned");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]["id"], 0);
    bool repairedLine = r.output.find("CurrentCarId 99 -> 0") != std::string::npos;
    EXPECT_EQ(repairedLine, run == 0) << r.output;
  }
  eng::KeyValueStore store;
  ASSERT_TRUE(store.Open((data / "store.db").string()));
  std::string record = store.GetString("vellConfig");
  // MaxLevel 999 comes back as 60 while the gold of 700 is kept. The search relies on compact JSON
  // with these two keys side by side.
  EXPECT_NE(record.find(R"("Gold":700,"MaxLevel":60)"), std::string::npos) << record;
  EXPECT_NE(record.find(R"("CurrentCarId":0)"), std::string::npos) << record;
}

}  // namespace
