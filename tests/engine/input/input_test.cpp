/*
 * Feeds keys, touches, gamepads, tilt and scripted actions into the input system and checks what
 * game code would read after each frame. Events are queued first and become visible when the
 * engine runs a frame, so the tests alternate between queueing, running and asking. Scripts go
 * through parsing and then playback, which performs their actions as frames pass. The last test
 * goes through SDL's real controller events with a virtual pad instead of queueing pad changes
 * directly.
 */
#include "engine/input/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/detail/input_internal.h"
#include "engine/input/input_script.h"
#include "engine/input/screen.h"
#include "tests/support/fresh_test.h"

namespace eng {
namespace {

class InputTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    Input::Install(true);
  }
};

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  Input::QueueKey(KeyCode::W, true);
  Engine::RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  Engine::RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  Input::QueueKey(KeyCode::W, false);
  Engine::RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  Engine::RunFrames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
  // A tap within one frame is seen as both down and up.
  Input::QueueKey(KeyCode::S, true);
  // Both events fall into the same frame: the two edges are reported, while the held state follows
  // the last event.
  Input::QueueKey(KeyCode::S, false);
  Engine::RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::S) && Input::GetKeyUp(KeyCode::S));
  EXPECT_FALSE(Input::GetKey(KeyCode::S));
}

TEST_F(InputTest, TouchesHavePhasesAndDeltasAndStrayEventsAreDropped) {
  Input::QueuePointerMove(3, {5, 5});  // a finger that never touched down
  Input::QueuePointerDown(0, {100, 100});
  Engine::RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // One event, the press of pointer 0; the move of the untouched finger 3 has left nothing behind.
  EXPECT_EQ(Input::PointerEvents().size(), 1u);
  Input::QueuePointerMove(0, {130, 90});
  Engine::RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The move from (100, 100) to (130, 90) gives (30, -10).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
  // No event was queued for this frame, so the finger is still down but Stationary.
  Engine::RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::QueuePointerUp(0, {130, 90});
  Engine::RunFrames(1);
  // An ended touch stays listed for one frame so that game code can see the end, and is gone in
  // the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Engine::RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::PressedPointers().empty());
}

// The sensor reading is in metres per second squared and, at rest, points up, against gravity. The
// result is in units of g with the sign turned, so 9.80665 along the axis that points up becomes
// -1 in screen y.
TEST(InputTilt, DeviceAxesTurnWithTheScreen) {
  const float g = 9.80665f;
  // Held upright in portrait, at rest: gravity points down the screen.
  EXPECT_NEAR(input::detail::DeviceToScreen({0, g, 0}, 0).y, -1, 1e-5);
  // Landscape with the device's right side up: the same rest reads down along screen y.
  Vector3 l = input::detail::DeviceToScreen({g, 0, 0}, 1);
  EXPECT_NEAR(l.y, -1, 1e-5);
  EXPECT_NEAR(l.x, 0, 1e-5);
  // The opposite landscape: now the left side is up, so the rest reading is negative along x and
  // must still come out as down.
  Vector3 f = input::detail::DeviceToScreen({-g, 0, 0}, 2);
  EXPECT_NEAR(f.y, -1, 1e-5);
}

TEST(InputScript, BadScriptsNameTheFileTheMemberAndTheReason) {
  // `error` is a piece to look for in the message, not always the whole of it.
  struct Case {
    const char* text;
    const char* error;
  };
  // The first case shows how positions count, from 1: in its second line the comma after "click"
  // is column 25, and the brace that cannot follow it is column 26.
  const Case cases[] = {
      {"{\"actions\": [\n  {\"t\": 1, \"do\": \"click\",}\n]}",
       "s.json: line 2, column 26: not valid JSON"},
      {"{\"acts\": []}", "s.json: acts: unknown member (expected \"actions\")"},
      {"[{\"t\": 1, \"do\": \"clik\", \"object\": \"A\"}]",
       "s.json: actions[0].do: unknown action 'clik'"},
      {"[{\"do\": \"quit\"}]",
       "s.json: actions[0]: needs exactly one of \"t\" (seconds) or \"frame\""},
      {"[{\"t\": 1, \"frame\": 2, \"do\": \"quit\"}]", "needs exactly one of"},
      {"[{\"t\": -1, \"do\": \"quit\"}]", "s.json: actions[0].t: must be >= 0"},
      {"[{\"t\": 1, \"do\": \"key\", \"key\": \"Shift\"}]",
       "s.json: actions[0].key: unknown key 'Shift'"},
      {"[{\"t\": 1, \"do\": \"click\"}]", "s.json: actions[0].object: is missing"},
      {"[{\"t\": 1, \"do\": \"click\", \"object\": \"A\", \"x\": 3}]",
       "s.json: actions[0].x: is not a member of a 'click' action"},
      {"[{\"t\": 1, \"do\": \"drag\", \"object\": \"A\"}]",
       "a drag needs exactly one of \"by\" or \"to\""},
      {"[{\"t\": 1, \"do\": \"drag\", \"by\": [1]}]",
       "s.json: actions[0].by: must be an array of two numbers"},
      {"[{\"t\": 1, \"do\": \"pointer_down\", \"x\": 1, \"y\": \"2\"}]",
       "s.json: actions[0].y: must be a number"},
      {"[{\"t\": 1, \"do\": \"hold\", \"object\": \"A\", \"pointer\": 12}]",
       "s.json: actions[0].pointer: must be"},
      {"[{\"t\": 1, \"do\": \"pad_press\", \"button\": \"Z\"}]",
       "s.json: actions[0].button: unknown gamepad button 'Z'"},
      {"[{\"t\": 1, \"do\": \"pad_axis\", \"axis\": \"LeftX\"}]",
       "s.json: actions[0].value: is missing"},
      {"[{\"t\": 1, \"do\": \"pad_axis\", \"axis\": \"RightTrigger\", \"value\": -0.5}]",
       "s.json: actions[0].value: must be 0..1 for a trigger"},
      {"[{\"t\": 1, \"do\": \"pad_add\", \"pad\": 10}]",
       "s.json: actions[0].pad: must be a gamepad number 0..9"},
      {"[{\"t\": 1, \"do\": \"key\", \"key\": \"W\", \"pad\": 1}]",
       "s.json: actions[0].pad: is not a member of a 'key' action"},
  };
  for (const Case& c : cases) {
    // A fresh script and message for each case, so nothing carries over from the case before.
    input::Script s;
    std::string error;
    EXPECT_FALSE(input::ParseScript(c.text, "s.json", s, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
  std::string error;
  // A file that cannot be read is reported under its path, before any parsing.
  EXPECT_FALSE(input::LoadScript("/nonexistent/x.json", error));
  EXPECT_EQ(error, "/nonexistent/x.json: cannot read the input script");
}

TEST_F(InputTest, ScriptsPlayKeysPointersAndDragsAtTheirTimes) {
  // The five actions overlap in time on purpose. The drag names no object and moves pointer 1,
  // which the earlier action pressed, and the final release names no pointer, so it means pointer
  // 0.
  input::Script s;
  std::string error;
  ASSERT_TRUE(input::ParseScript(R"([
      {"frame": 2, "do": "key", "key": "w"},
      {"t": 0.1, "do": "pointer_down", "x": 100, "y": 80, "pointer": 1},
      {"t": 0.2, "do": "drag", "by": [60, 0], "seconds": 0.1, "pointer": 1},
      {"t": 0.5, "do": "tilt", "x": 0.25},
      {"t": 0.6, "do": "release"}])",
                                 "s.json", s, error))
      << error;
  input::PlayScript(s);
  TraceCapture trace;
  LogCapture logs;
  Engine::RunFrames(2);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  // A key action with no duration lets go in the next frame.
  Engine::RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  Engine::RunFrames(4);  // t = 0.117: the finger is down, y measured from the top
  Vector2 p;
  ASSERT_TRUE(Input::PointerPosition(1, p));
  // The script gives y from the top and the engine counts from the bottom: on a screen 1080 high,
  // 80 becomes 1000.
  EXPECT_EQ(p, Vector2(100, 1080 - 80));
  // 27 frames have now run, or 0.45 s, and the drag ran from 0.2 to 0.3 s.
  Engine::RunFrames(20);  // the drag of 0.1 s has ended and released the finger
  EXPECT_FALSE(Input::PointerPosition(1, p));
  // At 47 frames, about 0.78 s, both the tilt at 0.5 s and the release at 0.6 s are past.
  Engine::RunFrames(20);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.25f);
  // Releasing pointer 0, which nothing holds, is reported and the run goes on.
  EXPECT_TRUE(logs.Contains("s.json: actions[4] (release): pointer 0 is not held"));
  // One event for each of the five actions, including the release that failed.
  EXPECT_EQ(trace.Count("input"), 5);
  EXPECT_TRUE(input::ScriptFinished());
}

TEST_F(InputTest, PadsCountOnlyWhileConnectedAndAnyPadDrives) {
  Input::QueuePadButton(1, PadButton::A, true);  // not plugged in: dropped
  Input::QueuePadAdded(1);
  Input::QueuePadAdded(2);
  Input::QueuePadAxis(1, PadAxis::LeftX, -0.3f);
  // Pads are combined by distance from the centre, not by order or sum: 0.7 beats -0.3.
  Input::QueuePadAxis(2, PadAxis::LeftX, 0.7f);
  Input::QueuePadAxis(2, PadAxis::RightTrigger, 3);                    // clamped
  // A value that is not a number must not reach game code; the axis reads 0.
  Input::QueuePadAxis(1, PadAxis::LeftY, std::numeric_limits<float>::quiet_NaN());
  Engine::RunFrames(1);
  EXPECT_EQ(Input::padCount(), 2);
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.7f) << "the pad pushed furthest";
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 1);
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 0);

  // Held on two pads: down once, up only when the last lets go.
  Input::QueuePadButton(1, PadButton::A, true);
  Input::QueuePadButton(2, PadButton::A, true);
  Engine::RunFrames(1);
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
  // Pad 2 still holds A, so this release gives no up edge.
  Input::QueuePadButton(1, PadButton::A, false);
  Engine::RunFrames(1);
  EXPECT_FALSE(Input::GetPadButtonUp(PadButton::A));
  EXPECT_TRUE(Input::GetPadButton(PadButton::A));

  // Pulling the pad out releases what it held and forgets its axes.
  TraceCapture trace;
  Input::QueuePadRemoved(2);
  // The pad is already gone, so the repeat must not add a second trace event.
  Input::QueuePadRemoved(2);
  Engine::RunFrames(1);
  // Pad 2 was the last to hold A, so removing it counts as letting go. With its 0.7 gone, the -0.3
  // of pad 1 shows through again.
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), -0.3f);
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 0);
  EXPECT_EQ(trace.Count("pad"), 1) << "a second remove is ignored";
  EXPECT_EQ(Input::padCount(), 1);
}

// SDL's own game-controller events, from a virtual pad plugged in and out.
TEST_F(InputTest, AVirtualSdlPadIsOpenedReadAndClosedOnHotPlug) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // One round of real input: SDL reads the devices and queues events, each event is handed to
  // Input, and a frame then makes the changes readable. Stopping short of the frame would leave
  // the old state in place.
  auto pump = [] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Input::HandleSdlEvent(e);
    Engine::RunFrames(1);
  };
  pump();  // whatever was queued before
  SDL_VirtualJoystickDesc desc;
  // Clears the members not set below, which would otherwise hold whatever was on the stack.
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  pump();
  ASSERT_EQ(Input::padCount(), 1) << "the added event opened it";
  // Attaching returns a device index, which is turned into an instance id here. SDL finds a
  // joystick by that id only while it is open, so a null would mean that Input had not opened the
  // pad.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // The two ends of the raw range, 32767 and -32768, must both come out as exactly 1, the second
  // after its sign is turned.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  // A virtual trigger runs over the whole axis: its middle is half-way.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 1);
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1) << "SDL's y runs down, ours up";
  EXPECT_NEAR(Input::GetPadAxis(PadAxis::RightTrigger), 0.5f, 0.01f);
  EXPECT_TRUE(Input::GetPadButton(PadButton::A));
  // A is still pressed at this point, so the removal must also produce its release.
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_EQ(Input::padCount(), 0);
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A)) << "pulled out while held";
  pump();
  // Pads have to be closed while SDL's controller subsystem is still running, so this comes before
  // the quit.
  input::detail::CloseGamepads();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace eng
