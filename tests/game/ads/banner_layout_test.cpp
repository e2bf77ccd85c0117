/*
 * Checks that the ad banner touches the bottom edge, sits centred and covers no driving control.
 * Each row sets a screen size, loads a level with one control layout and compares screen-space
 * rectangles.
 */
#include "engine/input/screen.h"
#include "engine/sdk/ad_network.h"
#include "engine/ui/rect_transform.h"
#include "game/framework/game_settings.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

class BannerLayoutTest : public DrivingTest {};

bool Overlap(const eng::ui::Rect& a, const eng::ui::Rect& b) {
  // Strict comparisons let rectangles share an edge: spans 0..10 and 10..20 fail the test 10 < 10,
  // so they do not overlap.
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_F(BannerLayoutTest, TheBannerSitsAtTheBottomCentreClearOfTheDrivingControls) {
  struct Row {
    int width, height, layout;
  } rows[] = {
      {1920, 1080, 0}, {1920, 1080, 1},  // the reference phone, wheel and steer buttons
      {2400, 1080, 0}, {2400, 1080, 1},  // a tall 20:9 phone
      {1600, 1200, 0}, {1600, 1200, 1},  // a 4:3 tablet
      {1280, 720, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height) + " layout " + std::to_string(r.layout));
    // Set before the level loads, so that the level's UI comes up under the row's size.
    eng::Screen::SetSize(r.width, r.height);
    LoadLevel(3, 5, r.layout);
    Seconds(2);
    ASSERT_TRUE(eng::sdk::AdNetwork::IsBannerShowing(game::GameSettings::GetString("ads.banner_unit")));
    eng::GameObject* banner = eng::GameObject::Find("AdBanner/Banner");
    ASSERT_TRUE(banner);
    eng::ui::Rect b = banner->GetComponent<eng::ui::RectTransform>()->ScreenBounds();
    EXPECT_NEAR(b.center().x, r.width / 2.0f, 1);
    EXPECT_NEAR(b.yMin(), 0, 1);
    const char* controls[] = {"Controller/CarSteeringWheel", "Controller/SteerButtons/SteerLeft",
                              "Controller/SteerButtons/SteerRight", "Controller/SteerButtons/ButtonGas",
                              "Controller/GearBox"};
    int checked = 0;
    for (const char* name : controls) {
      eng::GameObject* go = eng::GameObject::Find(name);
      if (!go) continue;  // the other layout's controls are hidden
      ++checked;
      EXPECT_FALSE(Overlap(b, go->GetComponent<eng::ui::RectTransform>()->ScreenBounds())) << name;
    }
    // Guards against an empty pass: were the controls renamed, Find would return null for each and
    // the loop would compare nothing.
    EXPECT_GE(checked, 2);
  }
}

}  // namespace
}  // namespace test
