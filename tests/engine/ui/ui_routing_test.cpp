/*
 * Checks how pointer input reaches interface objects, and how rects are laid out and listed for
 * drawing. Most tests build boxes on the fixture's canvas, queue pointer events through its
 * helpers and compare the recorded "Name:event" strings, where order matters as much as content.
 * Later tests read screen positions and the draw list after a frame, and the last two drive clicks
 * from a JSON script and check the log as well. Boxes are created back to front: a later sibling
 * is drawn, and hit, above an earlier one.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

namespace eng::ui::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(UiTest, TheTopmostActiveTargetGetsTheTapAndWhatIsUnderItDoesNot) {
  Box(canvas, "Back", {400, 400}, {0, 0});
  Image* front = Box(canvas, "Front", {200, 200}, {0, 0});
  Tap(At(0, 0));
  // A finger has no hover once lifted, so the exit follows the click.
  EXPECT_EQ(events,
            (Strings{"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));

  // Hidden, or not a raycast target: the tap goes through to what is below.
  for (int variant = 0; variant < 2; ++variant) {
    events.clear();
    if (variant == 0)
      front->gameObject()->SetActive(false);
    else {
      // Made active again so that raycastTarget alone decides the second variant.
      front->gameObject()->SetActive(true);
      front->raycastTarget = false;
    }
    Tap(At(0, 0));
    EXPECT_EQ(events, (Strings{"Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"}))
        << "variant " << variant;
  }
  events.clear();
  Tap(At(300, 300));  // outside both
  EXPECT_TRUE(events.empty());
}

/// Shows another object when pressed.
class ShowOnDown : public Behaviour, public IPointerDownHandler {
  ENG_COMPONENT(ShowOnDown)
 public:
  ShowOnDown() = default;
  ShowOnDown(const ShowOnDown&) = default;
  Handle<GameObject> show;
  void OnPointerDown(PointerEventData&) override {
    // The handle can yield null, and then the press shows nothing.
    if (GameObject* go = show.Get()) go->SetActive(true);
  }
};

TEST_F(UiTest, AnEventLaterInTheFrameSeesWhatAHandlerChanged) {
  Image* button = Box(canvas, "Button", {200, 200}, {0, 0});
  Image* cover = Box(canvas, "Cover", {200, 200}, {0, 0});  // drawn on top once shown
  // Hidden at first, so the press reaches the button beneath it.
  cover->gameObject()->SetActive(false);
  button->gameObject()->AddComponent<ShowOnDown>()->show = cover->gameObject();
  // Both events are queued before a single frame runs. Down() and Up() would spread them over two
  // frames and miss the case where the target has to be looked up anew for each event.
  Input::QueuePointerDown(0, At(0, 0));
  Input::QueuePointerUp(0, At(0, 0));
  Frame();
  // The up lands on the cover the press brought up, so the button gets no click.
  EXPECT_EQ(events, (Strings{"Button:enter", "Button:down", "Button:up", "Button:exit"}));
}

TEST_F(UiTest, EventsBubbleToTheNearestAncestorWithAHandler) {
  Image* panel = Box(canvas, "Panel", {600, 600}, {0, 0});
  Image* icon = Box(panel->gameObject(), "Icon", {100, 100}, {0, 0}, /*record=*/false);
  CreateText(icon->gameObject(), "Label", "hello", {100, 100});  // labels catch nothing
  // The centre hits Icon, the topmost raycast target, which has no handler. The search then climbs
  // to Panel, and all five events carry its name.
  Tap(At(0, 0));
  EXPECT_EQ(events,
            (Strings{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
}

TEST_F(UiTest, AClickNeedsDownAndUpOnTheSameHandlerAndTheUpGoesToThePressedObject) {
  Box(canvas, "A", {100, 100}, {-200, 0});
  Box(canvas, "B", {100, 100}, {200, 0});
  Down(At(-200, 0));
  Move(At(200, 0));
  Up(At(200, 0));
  // The move swaps the hover from A to B. The release still goes to A, which took the press, but B
  // is now under the finger, so neither gets a click. B's exit comes from the finger lifting.
  EXPECT_EQ(events, (Strings{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST_F(UiTest, RotatedAndScaledRectsAreHitWhereTheyAreDrawn) {
  Image* bar = Box(canvas, "Bar", {400, 40}, {0, 0});
  bar->transform()->SetLocalEulerAngles({0, 0, 90});  // now tall and thin
  // After the turn the 400x40 bar reaches 20 px sideways and 200 px up and down, so (0, 150) is
  // inside and (150, 0) is outside. Without the rotation the two results would be swapped.
  Tap(At(0, 150));
  EXPECT_EQ(events.size(), 5u);
  events.clear();
  Tap(At(150, 0));
  EXPECT_TRUE(events.empty());
  // A zero scale cannot be inverted to map the point back into the rect, so the hit test must
  // report a miss even at the very centre.
  bar->transform()->SetLocalScale({0, 0, 1});  // a popup scaled to nothing catches nothing
  Tap(At(0, 0));
  EXPECT_TRUE(events.empty());
}

TEST_F(UiTest, FingersAreRoutedIndependently) {
  Box(canvas, "Left", {200, 200}, {-400, 0});
  Box(canvas, "Right", {200, 200}, {400, 0});
  Input::QueuePointerDown(0, At(-400, 0));
  Input::QueuePointerDown(1, At(400, 0));
  Frame();
  // Finger 0 completes its click on Left while finger 1 still holds Right, so press and hover
  // state must be kept per pointer id.
  Up(At(-400, 0), 0);
  EXPECT_EQ(events, (Strings{"Left:enter", "Left:down", "Right:enter", "Right:down", "Left:up",
                             "Left:click", "Left:exit"}));
  events.clear();
  Up(At(400, 0), 1);
  EXPECT_EQ(events, (Strings{"Right:up", "Right:click", "Right:exit"}));
}

TEST_F(UiTest, MouseHoverEntersAndExitsWithoutAPress) {
  Box(canvas, "Item", {200, 200}, {0, 0});
  // The moves go outside, inside and out again with no button down: 50 is within the box's half
  // width of 100, 500 is beyond it. The second move stays on the item, so it must not add another
  // enter.
  Move(At(0, 0), kMouseLeft);
  Move(At(50, 0), kMouseLeft);
  Move(At(500, 0), kMouseLeft);
  EXPECT_EQ(events, (Strings{"Item:enter", "Item:exit"}));
}

TEST_F(UiTest, DragsStartPastTheThresholdAndADragTakenByAParentCancelsTheChildsClick) {
  // Area handles only drags and Button only pointer events, so one press serves both: the click
  // candidate is Button, while the drag goes up to Area.
  Image* area = Box(canvas, "Area", {800, 800}, {0, 0}, false);
  auto* drag = area->gameObject()->AddComponent<DragRecorder>();
  Box(area->gameObject(), "Button", {200, 200}, {0, 0});

  Down(At(0, 0));
  Move(At(5, 0));  // under the 10 px threshold
  EXPECT_EQ(drag->begins, 0);
  Move(At(40, 0));
  Move(At(60, 10));
  Up(At(60, 10));
  EXPECT_EQ(drag->begins, 1);
  EXPECT_EQ(drag->drags, 2);
  EXPECT_EQ(drag->ends, 1);
  // The move to 5 starts nothing. The move to 40 begins the drag and delivers 35, and the move to
  // 60 delivers 20, which gives two drags and a total of 55.
  EXPECT_FLOAT_EQ(drag->total.x, 55);  // deltas since the previous event, from the threshold on
  // The button got its up when the drag took over, and no click.
  EXPECT_EQ(events, (Strings{"Button:enter", "Button:down", "Button:up", "Button:exit"}));
}

TEST_F(UiTest, HandlersThatDestroyOrHideObjectsMidEventAreSafe) {
  Image* a = Box(canvas, "A", {200, 200}, {0, 0});
  // Sits on the same object as the Recorder, so one press has two handlers to reach even though
  // this one hides the object.
  auto* trigger = a->gameObject()->AddComponent<EventTrigger>();
  GameObject* go = a->gameObject();
  trigger->onPointerDown = [go](PointerEventData&) { go->SetActive(false); };
  Tap(At(0, 0));
  // Down reached both handlers of the object; the hidden object gets nothing after that.
  EXPECT_EQ(events, (Strings{"A:enter", "A:down"}));
  go->SetActive(true);
  trigger->onPointerDown = [go](PointerEventData&) { Destroy(go); };
  events.clear();
  Tap(At(0, 0));
  // One more frame after the destroying press, then the raycast confirms that nothing is left to
  // hit at the centre.
  Frame();
  EXPECT_EQ(Raycast(At(0, 0)), nullptr);
}

TEST_F(UiTest, AnchoredRectsFollowTheWindowAndKeepMovesMadeOnTheTransform) {
  RectTransform* corner = CreateRect(canvas, "Corner", {200, 100});
  // Both anchors at the top right corner pin the rect there, so the negative offsets point inward.
  // At 1920x1080 the canvas scale is 1 and the offsets equal pixels.
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetAnchoredPosition({-150, -100});
  Frame();
  EXPECT_NEAR(corner->ScreenCenter().x, 1920 - 150, 1e-3);
  EXPECT_NEAR(corner->ScreenCenter().y, 1080 - 100, 1e-3);

  // A tween or code moves the Transform: that becomes the anchored position.
  Vector3 lp = corner->transform()->localPosition();
  corner->transform()->SetLocalPosition(lp + Vector3(-50, 0, 0));
  Frame();
  // The 50 units moved left add to the earlier -150. The new offset has to survive the resizes
  // below rather than be overwritten by the layout.
  EXPECT_NEAR(corner->anchoredPosition().x, -200, 1e-3);

  // Half the window: half the scale, still the same distance from the corner in reference units.
  Screen::SetSize(960, 540);
  Frame();
  // At a scale of 0.5 the offsets of -200 and -100 become 100 and 50 pixels.
  EXPECT_NEAR(corner->ScreenCenter().x, 960 - 100, 1e-3);
  EXPECT_NEAR(corner->ScreenCenter().y, 540 - 50, 1e-3);
  // A wider phone: the right edge is still 200 reference units away.
  Screen::SetSize(2400, 1080);
  Frame();
  float k = canvas->GetComponent<Canvas>()->scaleFactor();
  // The width grew by 1.25 and the height not at all, and the scale is the square root of 1.25,
  // about 1.118. The 200 units therefore take about 223.6 pixels.
  EXPECT_NEAR(k, std::sqrt(2400.0f / 1920.0f), 1e-4);
  EXPECT_NEAR(corner->ScreenCenter().x, 2400 - 200 * k, 1e-2);
}

TEST_F(UiTest, DrawListIsInPaintOrderWithScreenCoordinatesClipAndCanvasOrder) {
  Canvas* top = CreateCanvas("Top", 5);
  // Created before the other images yet expected last in the list, because canvas order outranks
  // creation order.
  Image* over = CreateImage(top->gameObject(), "Over", {100, 100}, "icon_top");
  Image* mask = CreateImage(canvas, "Mask", {400, 200}, "frame", {0, 0});
  mask->gameObject()->AddComponent<RectMask2D>();
  Image* inside = CreateImage(mask->gameObject(), "Inside", {100, 50}, "car_3", {-100, 50});
  inside->color = {1, 0, 0, 1};
  inside->transform()->SetLocalEulerAngles({0, 0, 30});
  Text* label = CreateText(canvas, "Label", "GO", {200, 80}, 40);
  CreateImage(canvas, "Hidden", {10, 10}, "x")->gameObject()->SetActive(false);
  // Half the reference size, so sizes, offsets and the font size below come out halved.
  Screen::SetSize(960, 540);
  Frame();
  const auto& cmds = CurrentDrawList().commands;
  // Frame, car, label and the top icon. The inactive image adds no command.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].sprite, "frame");
  EXPECT_EQ(cmds[1].sprite, "car_3");
  EXPECT_EQ(cmds[2].text, "GO");
  EXPECT_EQ(cmds[3].sprite, "icon_top");  // the higher canvas paints last
  // Inside: pivot at (480 - 50, 270 + 25) in y-up pixels, 50x25 pixels, top-left origin.
  EXPECT_NEAR(cmds[1].position.x, 430 - 25, 1e-3);
  // The centre is 295 up from the bottom, which is 245 down from the top. Taking off half the
  // height of 25 gives 232.5 for the top edge. The position is that of the unrotated rect, as the
  // rotation is listed separately.
  EXPECT_NEAR(cmds[1].position.y, (540 - 295) - 12.5f, 1e-3);
  EXPECT_NEAR(cmds[1].size.x, 50, 1e-3);
  // The sign flips because y points down in the draw list.
  EXPECT_NEAR(cmds[1].rotation, -30, 1e-3);  // counter-clockwise in the world
  EXPECT_EQ(cmds[1].color, Vector4(1, 0, 0, 1));
  // Left, top, width and height of the mask: 400x200 units become 200x100 pixels around (480,
  // 270), so the left edge is 380 and the top edge 220.
  EXPECT_EQ(cmds[1].clip, Vector4(380, 220, 200, 100));
  // A negative clip width stands for no clipping.
  EXPECT_LT(cmds[0].clip.z, 0);  // the mask itself is not clipped
  EXPECT_FLOAT_EQ(cmds[2].fontSize, 20);
  (void)over;
  (void)label;
}

TEST_F(UiTest, ScriptedClicksFindObjectsByNameAndGoThroughTheRouting) {
  Box(canvas, "ButtonPlay", {200, 100}, {0, -300});
  // Lies well away from the button, so it does not block the scripted click.
  Box(canvas, "Cover", {100, 100}, {400, 0});
  input::Script s;
  std::string error;
  ASSERT_TRUE(input::ParseScript(R"({"actions": [
      {"frame": 2, "do": "click", "object": "ButtonPlay"},
      {"frame": 5, "do": "click", "object": "Missing"}]})",
                                 "play.json", s, error))
      << error;
  input::PlayScript(s);
  // Capturing starts before the frames run, since the message about the missing object is logged
  // while the script plays.
  LogCapture logs;
  Engine::RunFrames(8);
  EXPECT_EQ(events, (Strings{"ButtonPlay:enter", "ButtonPlay:down", "ButtonPlay:up",
                             "ButtonPlay:click", "ButtonPlay:exit"}));
  // Action indices count from 0, so the second action is actions[1]. A failed action is logged and
  // the script still runs to its end.
  EXPECT_TRUE(logs.Contains("play.json: actions[1] (click): no active object named 'Missing'"));
  EXPECT_TRUE(input::ScriptFinished());
}

TEST_F(UiTest, AScriptedClickOnACoveredObjectIsRefused) {
  Box(canvas, "ButtonUnder", {200, 100}, {0, 0});
  Box(canvas, "Panel", {400, 300}, {0, 0});  // created later, so drawn on top
  input::Script s;
  std::string error;
  ASSERT_TRUE(input::ParseScript(
      R"({"actions": [{"frame": 2, "do": "click", "object": "ButtonUnder"}]})", "cover.json", s,
      error))
      << error;
  input::PlayScript(s);
  LogCapture logs;
  Engine::RunFrames(5);
  // Panel must stay silent too: the refused click is not passed on to whatever covers the named
  // object.
  EXPECT_TRUE(events.empty()) << "no pointer reached either object";
  EXPECT_TRUE(logs.Contains(
      "cover.json: actions[0] (click): object 'ButtonUnder' is covered by 'Panel'"));
}

}  // namespace
}  // namespace eng::ui::test
