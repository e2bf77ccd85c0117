#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace eng::ui::test {
namespace {

class SliderTest : public UiTest {
 protected:
  // A 400x40 bar centred on the canvas with a fill and a handle, as the gear lever is built.
  void SetUp() override {
    UiTest::SetUp();
    Image* bar = CreateImage(canvas, "Gear", {400, 40});
    slider = bar->gameObject()->AddComponent<Slider>();
    RectTransform* fill = CreateRect(bar->gameObject(), "Fill", {0, 0});
    fill->Stretch();
    slider->fillRect = fill;
    RectTransform* area = CreateRect(bar->gameObject(), "HandleArea", {0, 0});
    area->Stretch();
    Image* handle = CreateImage(area->gameObject(), "Handle", {40, 40});
    slider->handleRect = handle->gameObject()->GetComponent<RectTransform>();
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    slider->UpdateVisuals();
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedRoundedAndReportedOnlyWhenTheyChange) {
  struct Row {
    bool whole;
    float set, expect;
  };
  const Row rows[] = {
      {false, 0.25f, 0.25f}, {false, 7, 1},
      {false, -3, 0},        {true, 0.5f, 1},  // rounds half up... to 1
      {true, 0.49f, 0},      {true, 0.7f, 1},
  };
  for (const Row& r : rows) {
    slider->SetWholeNumbers(r.whole);
    slider->SetValueWithoutNotify(r.expect == 0 ? 1.0f : 0.0f);  // start elsewhere
    changes.clear();
    slider->SetValue(r.set);
    EXPECT_FLOAT_EQ(slider->value(), r.expect) << r.set;
    EXPECT_EQ(changes, std::vector<float>{r.expect}) << r.set;
    slider->SetValue(r.set);  // the same again: no event
    EXPECT_EQ(changes.size(), 1u);
  }
  slider->SetValueWithoutNotify(0);
  changes.clear();
  slider->SetValueWithoutNotify(1);
  EXPECT_TRUE(changes.empty());
  slider->SetRange(0, 4);  // the range changes the value? No: 1 stays 1 inside 0..4
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAndMoveTheFillAndHandle) {
  slider->SetWholeNumbers(true);
  Down(At(100, 0));  // 75% along the bar: the whole-number lever jumps to 1
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_EQ(changes, std::vector<float>{1});
  Move(At(-150, 0));  // drag back to 12.5%: 0, without a drag threshold
  Up(At(-150, 0));
  EXPECT_FLOAT_EQ(slider->value(), 0);

  slider->SetWholeNumbers(false);
  Down(At(0, 0));
  Move(At(100, 5));
  Up(At(100, 5));
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  auto* fill = slider->fillRect.Get();
  EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-4);
  EXPECT_NEAR(slider->handleRect->ScreenCenter().x, 960 + 100, 1e-2);
  // Pressing the handle itself does not make it jump to the finger.
  Down(At(110, 0));
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  Up(At(110, 0));
}

class ScrollTest : public UiTest {
 protected:
  // A 1000x400 view over a row of 10 slots of 300 units (content 3000 wide), left-aligned.
  void SetUp() override {
    UiTest::SetUp();
    Image* view = CreateImage(canvas, "Scroll", {1000, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    content = CreateRect(view->gameObject(), "Content", {3000, 400});
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->pivot = {0, 0.5f};
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < 10; ++i) {
      Image* slot = CreateImage(content->gameObject(), "Slot" + std::to_string(i), {280, 380});
      RectTransform* rt = slot->gameObject()->GetComponent<RectTransform>();
      rt->SetAnchors({0, 0.5f}, {0, 0.5f});
      rt->SetAnchoredPosition({150.0f + 300 * i, 0});
      slots.push_back(rt);
    }
    scroll->content = content;
    Frame();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> slots;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromTheLeftEdgeToTheRightEdge) {
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4);
  scroll->SetHorizontalNormalizedPosition(1);
  // The content's right edge meets the view's right edge (canvas x 500).
  EXPECT_NEAR(content->ScreenBounds().xMax(), 960 + 500, 1e-2);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->ScreenBounds().xMin(), 960 - 500 - 1000, 1e-2);
  // Centring a slot: slot 5's centre (1650) in the middle of the view; the ends clamp.
  EXPECT_NEAR(scroll->NormalizedPositionToCenter(slots[5], 0), (1650 - 500) / 2000.0f, 1e-4);
  EXPECT_FLOAT_EQ(scroll->NormalizedPositionToCenter(slots[0], 0), 0);
  EXPECT_FLOAT_EQ(scroll->NormalizedPositionToCenter(slots[9], 0), 1);
  scroll->CenterOn(slots[5]);
  EXPECT_NEAR(slots[5]->ScreenCenter().x, 960, 1e-2);
}

TEST_F(ScrollTest, DraggingMovesTheContentAndTheElasticEdgeSpringsBack) {
  std::vector<Vector2> seen;
  scroll->onValueChanged.AddListener([&](Vector2 n) { seen.push_back(n); });
  scroll->inertia = false;  // measure the drag alone
  Down(At(0, 0));
  Move(At(-20, 0));
  Move(At(-220, 30));  // vertical movement is ignored
  Up(At(-220, 30));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 200 / 2000.0f, 1e-3);
  EXPECT_NEAR(content->ScreenBounds().center().y, 540, 1e-3);
  EXPECT_FALSE(seen.empty());

  // Pull past the left end: rubber-banded, and back at the edge soon after release.
  scroll->SetHorizontalNormalizedPosition(0);
  Down(At(0, 0));
  Move(At(20, 0));
  Move(At(420, 0));
  float pulled = content->ScreenBounds().xMin() - (960 - 500);
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 400);  // less than the finger moved
  Up(At(420, 0));
  Engine::RunFrames(60);
  EXPECT_NEAR(content->ScreenBounds().xMin(), 960 - 500, 0.6);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3);

  // Clamped: never past the end.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Down(At(0, 0));
  Move(At(20, 0));
  Move(At(420, 0));
  EXPECT_NEAR(content->ScreenBounds().xMin(), 960 - 500, 1e-2);
  Up(At(420, 0));
}

TEST_F(ScrollTest, AFlickKeepsGoingAndSlowsDown) {
  Down(At(0, 0));
  for (int i = 1; i <= 6; ++i) Move(At(-20.0f - 30 * i, 0));
  Up(At(-200, 0));
  float atRelease = scroll->horizontalNormalizedPosition();
  EXPECT_LT(scroll->velocity().x, 0);  // the content moves left, the position rises
  Engine::RunFrames(10);
  float later = scroll->horizontalNormalizedPosition();
  EXPECT_GT(later, atRelease);
  Engine::RunFrames(600);
  EXPECT_EQ(scroll->velocity().x, 0);
}

}  // namespace
}  // namespace eng::ui::test
