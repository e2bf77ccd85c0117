// Automatic render scale: steps down while frames are slow, up after a while of headroom, and
// settles instead of swinging.
#include "engine/render/render_scale_governor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace eng::render {
namespace {

constexpr float kTarget = 1.0f / 60.0f;

// Feeds `windows` decision windows of frames of `seconds`; the scales after each change.
std::vector<int> Feed(RenderScaleGovernor& g, float seconds, int windows) {
  std::vector<int> changes;
  for (int i = 0; i < windows * g.tuning().windowFrames; ++i)
    if (g.Feed(seconds)) changes.push_back(g.percent());
  return changes;
}

TEST(RenderScaleGovernor, SlowFramesStepDownToTheFloorAndNoFurther) {
  RenderScaleGovernor g(100);
  EXPECT_EQ(Feed(g, kTarget * 2, 10), (std::vector<int>{90, 80, 70, 60, 50}));
  EXPECT_EQ(g.percent(), 50);
}

TEST(RenderScaleGovernor, HeadroomStepsUpAfterAWhileAndTheBandBetweenHolds) {
  RenderScaleGovernor g(50);
  int wait = g.tuning().raiseAfterWindows;
  EXPECT_TRUE(Feed(g, kTarget * 0.7f, wait - 1).empty()) << "not at the first fitting window";
  EXPECT_EQ(Feed(g, kTarget * 0.7f, 1), (std::vector<int>{60}));
  // Frames a little over the target: neither slow enough to drop nor fast enough to raise.
  EXPECT_TRUE(Feed(g, kTarget * 1.1f, 40).empty());
  EXPECT_EQ(g.percent(), 60);
  Feed(g, kTarget * 0.5f, 100);
  EXPECT_EQ(g.percent(), 100) << "up to full size and no further";
}

TEST(RenderScaleGovernor, ARaiseTakenBackSoonMakesTheNextOneWaitLonger) {
  // A scene that fits at 70% and not at 80%.
  auto frame = [](int percent) { return percent > 70 ? kTarget * 1.5f : kTarget * 0.8f; };
  RenderScaleGovernor g(70);
  std::vector<int> history;
  int windowsBetweenRaises[3] = {};
  int raises = 0, since = 0;
  for (int w = 0; w < 200 && raises < 3; ++w, ++since) {
    for (int f = 0; f < g.tuning().windowFrames; ++f) {
      int before = g.percent();
      if (g.Feed(frame(g.percent())) && g.percent() > before) {
        windowsBetweenRaises[raises++] = since;
        since = 0;
      }
    }
  }
  ASSERT_EQ(raises, 3);
  EXPECT_GT(windowsBetweenRaises[1], windowsBetweenRaises[0]);
  EXPECT_GT(windowsBetweenRaises[2], windowsBetweenRaises[1]);
  EXPECT_LE(g.percent(), 80);
}

TEST(RenderScaleGovernor, StallsAndNonsenseTimesAreIgnoredAndResetStartsOver) {
  RenderScaleGovernor g(100);
  EXPECT_TRUE(Feed(g, 1.0f, 5).empty()) << "a loading stall says nothing";
  EXPECT_TRUE(Feed(g, std::nanf(""), 5).empty());
  EXPECT_TRUE(Feed(g, -1.0f, 5).empty());
  g.Reset(30);
  EXPECT_EQ(g.percent(), 50) << "clamped to the floor";
  g.Reset(120);
  EXPECT_EQ(g.percent(), 100);
}

}  // namespace
}  // namespace eng::render
