/*
 * Plays recorded input scripts on level 1 and judges the result by the exit code and the event
 * trace. Holding the wheel must carry the car along the first straight, and five deaths must cost
 * the level. Script turns a file name into a path in the source tree, which each test passes to
 * --input.
 */
#include <gtest/gtest.h>

#include "tests/e2e/run_helper.h"

namespace {

std::string Script(const std::string& name) {
  return e2e::SourceDir() + "/tests/e2e/scripts/" + name;
}

TEST(Driving, HoldingTheWheelDrivesTheCarForward) {
  auto dir = e2e::TempDir("driving-hold");
  auto r =
      e2e::Run("--headless --level 1 --seconds 6 --input " + Script("driving_hold_wheel.json") +
                   " --data-dir " + (dir / "data").string(),
               dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto start = e2e::OfType(r, "level");
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start[0]["what"], "start");
  EXPECT_EQ(start[0]["level"], 1);
  // The coins stand along the first straight: collecting them is driving down the road.
  auto gold = e2e::OfType(r, "gold");
  ASSERT_GE(gold.size(), 2u) << r.output;
  // Each coin is worth 10, so after three coins the last event must report a total of 30.
  EXPECT_EQ(gold.back()["total"], 10 * static_cast<int>(gold.size()));
  EXPECT_GT(gold[0]["t"].get<double>(), 1.0) << "only once the wheel is held";
  for (auto& e : e2e::OfType(r, "life")) EXPECT_EQ(e["remaining"], 5) << "no death on the straight";
}

TEST(Driving, FiveFallsIntoTheDeathAreaLoseTheLevel) {
  auto dir = e2e::TempDir("driving-deaths");
  auto r =
      e2e::Run("--headless --level 1 --seconds 50 --input " + Script("driving_five_deaths.json") +
                   " --data-dir " + (dir / "data").string(),
               dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<int> remaining;
  double lastDeath = 0;
  for (auto& e : e2e::OfType(r, "life")) {
    remaining.push_back(e["remaining"].get<int>());
    lastDeath = e["t"].get<double>();
  }
  // Six events for five deaths: the first reports the full 5 before anything is lost.
  EXPECT_EQ(remaining, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(e2e::OfType(r, "revive").size(), 4u) << "revived after every death but the last";

  int requests = 0;
  // The comparison adds 1 for an interstitial request and 0 for other formats and steps.
  for (auto& e : e2e::OfType(r, "ad"))
    requests += e["format"] == "interstitial" && e["what"] == "request";
  EXPECT_EQ(requests, 3) << "at 3 and at 1 lives left, and as the lose popup opens";

  auto level = e2e::OfType(r, "level");
  ASSERT_EQ(level.size(), 2u);
  EXPECT_EQ(level[1]["what"], "lose");
  EXPECT_EQ(level[1]["level"], 1);
  // lastDeath ends up as the time of the last life event, the one reaching 0. The loss must follow
  // 1.45 to 1.55 seconds later.
  EXPECT_NEAR(level[1]["t"].get<double>() - lastDeath, 1.5, 0.05);
  auto popups = e2e::OfType(r, "popup");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]["name"], "PopupLose");
  EXPECT_EQ(popups[0]["open"], true);
  // Four of the tooltips are "-1 Life"; the last death shows the lose popup instead.
  auto tips = e2e::OfType(r, "tooltip");
  ASSERT_EQ(tips.size(), 4u);
  for (auto& t : tips) EXPECT_EQ(t["text"], "-1 Life");
}

}  // namespace
