// The player's graphics choices as stored, and the command line's choices for one run.
#include "app/graphics_choice.h"

#include <gtest/gtest.h>

#include "engine/store/key_value_store.h"

namespace app {
namespace {

using eng::render::RenderQuality;
using G = GraphicsChoice;

// Each test gets its own fixture and with it a fresh in-memory store, so nothing carries over
// between tests.
class GraphicsChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { store.OpenInMemory(); }
  // A parse error fails the test with its text, but the test goes on with default options instead
  // of reading an empty result.
  Options Flags(std::vector<std::string> args) {
    std::string error;
    auto o = ParseCommandLine(args, error);
    EXPECT_TRUE(o) << error;
    return o.value_or(Options{});
  }
  eng::KeyValueStore store;
};

TEST_F(GraphicsChoiceTest, AStoreWithoutTheKeysGivesTheDefaults) {
  G g = G::For(store, Flags({}));
  EXPECT_EQ(g.quality, RenderQuality::High);
  EXPECT_EQ(g.renderScale, 100);
  EXPECT_FALSE(g.autoScale);
  EXPECT_FALSE(g.fullscreen);
  EXPECT_EQ(g.windowWidth, 0) << "the default window size";
}

// The second half overwrites the same store. Each default expected there differs from the value
// used before, so a stale value cannot pass for a fallback.
TEST_F(GraphicsChoiceTest, StoredValuesAreUsedAndUnusableOnesFallBack) {
  store.SetString(G::kQualityKey, "low");
  store.SetInt(G::kRenderScaleKey, 80);
  store.SetInt(G::kAutoScaleKey, 1);
  store.SetInt(G::kFullscreenKey, 1);
  store.SetInt(G::kWindowWidthKey, 1600);
  store.SetInt(G::kWindowHeightKey, 900);
  G g = G::For(store, Flags({}));
  EXPECT_EQ(g.quality, RenderQuality::Low);
  EXPECT_EQ(g.renderScale, 80);
  EXPECT_TRUE(g.autoScale);
  EXPECT_TRUE(g.fullscreen);
  EXPECT_EQ(g.windowWidth, 1600);
  EXPECT_EQ(g.windowHeight, 900);

  // Values no version wrote: each falls back on its own default.
  store.SetString(G::kQualityKey, "ultra");
  // 20 is not raised to some lowest scale; the default of 100 takes its place.
  store.SetInt(G::kRenderScaleKey, 20);
  store.SetString(G::kFullscreenKey, "yes");
  // Only the width is bad here. The height stored above is still 900, yet both must come back as
  // 0.
  store.SetInt(G::kWindowWidthKey, -5);
  g = G::For(store, Flags({}));
  EXPECT_EQ(g.quality, RenderQuality::High);
  EXPECT_EQ(g.renderScale, 100);
  EXPECT_FALSE(g.fullscreen);
  EXPECT_EQ(g.windowWidth, 0);
  EXPECT_EQ(g.windowHeight, 0) << "a size is taken whole or not at all";
}

TEST_F(GraphicsChoiceTest, FlagsChooseForThisRunAndHeadlessKeepsTheScaleFixed) {
  // 80 and on differ from the defaults of 100 and off, so a row shows whether the store, a flag or
  // the quality decided. With "--quality low" the scale becomes 50 instead of the stored 80, while
  // automatic scaling stays on from the store.
  store.SetInt(G::kRenderScaleKey, 80);
  store.SetInt(G::kAutoScaleKey, 1);
  struct Case {
    std::vector<std::string> args;
    RenderQuality quality;
    int scale;
    bool autoScale;
  } cases[] = {
      {{}, RenderQuality::High, 80, true},
      {{"--headless"}, RenderQuality::High, 80, false},  // same frames every run
      {{"--headless", "--render-scale", "auto"}, RenderQuality::High, 80, true},
      {{"--render-scale", "60"}, RenderQuality::High, 60, false},
      // A quality named for the run brings its own scale unless one is given too.
      {{"--quality", "low"}, RenderQuality::Low, 50, true},
      {{"--quality", "low", "--render-scale", "70"}, RenderQuality::Low, 70, false},
      {{"--quality", "high", "--headless"}, RenderQuality::High, 100, false},
  };
  for (const Case& c : cases) {
    std::string line;
    // Joins the flags so that a failure names its row; the row without flags gives an empty text.
    for (auto& a : c.args) line += a + " ";
    G g = G::For(store, Flags(c.args));
    EXPECT_EQ(g.quality, c.quality) << line;
    EXPECT_EQ(g.renderScale, c.scale) << line;
    EXPECT_EQ(g.autoScale, c.autoScale) << line;
  }
  EXPECT_EQ(store.GetInt(G::kRenderScaleKey), 80) << "flags store nothing";
}

TEST_F(GraphicsChoiceTest, TheWindowIsStoredOnlyWhenItChangedAndWithinSaneSizes) {
  G::StoreWindow(store, true, 1024, 600);
  EXPECT_EQ(store.GetInt(G::kFullscreenKey), 1);
  EXPECT_EQ(store.GetInt(G::kWindowWidthKey), 1024);
  G::StoreWindow(store, false, 0, 0);  // a minimised window reports no size
  // The fullscreen choice is stored even when the size is not: it turns to 0 while 1024 by 600
  // stays.
  EXPECT_EQ(store.GetInt(G::kFullscreenKey), 0);
  EXPECT_EQ(store.GetInt(G::kWindowWidthKey), 1024);
  EXPECT_EQ(store.GetInt(G::kWindowHeightKey), 600);
  // Reading back through For checks that StoreWindow writes the keys and forms that For accepts.
  G g = G::For(store, Flags({}));
  EXPECT_EQ(g.windowWidth, 1024);
  EXPECT_FALSE(g.fullscreen);
}

}  // namespace
}  // namespace app
