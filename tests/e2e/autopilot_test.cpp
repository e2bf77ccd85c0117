/*
 * Runs level 1 headless with the autopilot at the wheel and judges the drive by the exit code, the
 * output and the event trace. The level must start and be won with all five lives, and the first
 * popup must be the win popup.
 */
#include <gtest/gtest.h>

#include "tests/e2e/run_helper.h"

namespace {

TEST(Autopilot, DrivesLevelOneToTheFinishWithoutACrash) {
  auto dir = e2e::TempDir("autopilot");
  auto r = e2e::Run(
      "--headless --level 1 --autopilot --seconds 40 --data-dir " + (dir / "data").string(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("not available"), std::string::npos) << r.output;

  auto level = e2e::OfType(r, "level");
  // Exactly two events keep index 1 valid and rule out a restart.
  ASSERT_EQ(level.size(), 2u) << r.output;
  EXPECT_EQ(level[0]["what"], "start");
  EXPECT_EQ(level[1]["what"], "win");
  EXPECT_EQ(level[1]["level"], 1);
  auto lives = e2e::OfType(r, "life");
  ASSERT_FALSE(lives.empty());
  for (auto& e : lives) EXPECT_EQ(e["remaining"], 5) << "no life lost on the way";
  EXPECT_TRUE(e2e::OfType(r, "revive").empty());
  // Along the centre line it picks up the coins that stand on it.
  EXPECT_GE(e2e::OfType(r, "gold").size(), 10u);
  auto popups = e2e::OfType(r, "popup");
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(popups[0]["name"], "PopupWin");
}

}  // namespace
