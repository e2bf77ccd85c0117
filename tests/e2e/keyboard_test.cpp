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
