#include <gtest/gtest.h>

#include "tests/e2e/run_helper.h"

namespace {

// Driving W alone crashes at the first bend of level 1; the script steers with A and the right
// arrow and lets go of W (the brake) before the bends, so winning shows the keys steer.
TEST(Keyboard, SteeringByKeysWinsLevelOne) {
  auto dir = e2e::TempDir("keyboard-level-one");
  auto r = e2e::Run("--headless --level 1 --seconds 45 --input " + e2e::SourceDir() +
                        "/tests/e2e/scripts/keyboard_level_one.json --data-dir " +
                        (dir / "data").string(),
                    dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto level = e2e::OfType(r, "level");
  ASSERT_EQ(level.size(), 2u) << r.output;
  EXPECT_EQ(level[0]["what"], "start") << "the first key press starts the level";
  EXPECT_EQ(level[1]["what"], "win");
  EXPECT_EQ(level[1]["level"], 1);
  for (auto& e : e2e::OfType(r, "life")) EXPECT_EQ(e["lost"], 0) << "no crash on the way";
}

}  // namespace

namespace {

// The autopilot's aim, driven through a gamepad of its own: the stick steers, the triggers
// drive and back off; nothing touches the screen.
TEST(Gamepad, ASimulatedPadDrivesLevelOneToAWin) {
  auto dir = e2e::TempDir("pad-level-one");
  auto r = e2e::Run("--headless --level 1 --seconds 40 --autopilot-pad --data-dir " +
                        (dir / "data").string(),
                    dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto pads = e2e::OfType(r, "pad");
  ASSERT_EQ(pads.size(), 1u) << r.output;
  EXPECT_EQ(pads[0]["what"], "added");
  auto level = e2e::OfType(r, "level");
  ASSERT_EQ(level.size(), 2u) << r.output;
  EXPECT_EQ(level[0]["what"], "start") << "the right trigger starts the level";
  EXPECT_EQ(level[1]["what"], "win");
  for (auto& e : e2e::OfType(r, "life")) EXPECT_EQ(e["lost"], 0) << "no crash on the way";
  EXPECT_EQ(r.output.find("Autopilot: no '"), std::string::npos) << "it taps nothing";
}

TEST(Gamepad, PluggingPadsInAndOutWhileDrivingIsSafe) {
  auto dir = e2e::TempDir("pad-hot-plug");
  auto r = e2e::Run("--headless --level 3 --seconds 3 --input " + e2e::SourceDir() +
                        "/tests/e2e/scripts/pad_hot_plug.json --data-dir " +
                        (dir / "data").string(),
                    dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& e : e2e::OfType(r, "input")) EXPECT_EQ(e["ok"], true) << e.dump();
  std::vector<std::string> seen;
  for (auto& e : e2e::OfType(r, "pad"))
    seen.push_back(e["what"].get<std::string>() + " " + std::to_string(e["pad"].get<int>()));
  EXPECT_EQ(seen, (std::vector<std::string>{"added -1", "removed -1", "added -2", "removed -2"}))
      << "a second add or remove of the same pad is ignored";
  auto level = e2e::OfType(r, "level");
  ASSERT_FALSE(level.empty());
  EXPECT_EQ(level[0]["what"], "start");
}

}  // namespace
