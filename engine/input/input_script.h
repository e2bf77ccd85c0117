// Scripted input: timed pointer, key and tilt actions read from a JSON file, played
// through the same queues as real input, so a test run plays the game as a person would.
//
// File format (documented for test writers):
//   { "actions": [
//       { "t": 1.0,    "do": "click", "object": "ButtonPlay" },
//       { "frame": 90, "do": "key_down", "key": "W" },
//       { "t": 2.0,    "do": "hold", "object": "SteeringWheel" },
//       { "t": 2.2,    "do": "drag", "by": [120, 0], "seconds": 0.5, "release": false },
//       { "t": 4.0,    "do": "release" },
//       { "t": 5.0,    "do": "pointer_down", "x": 960, "y": 540, "pointer": 1 },
//       { "t": 6.0,    "do": "tilt", "x": 0.3 } ] }
// A bare array of actions is accepted too. Each action has exactly one of "t" (game seconds)
// or "frame" (frame number), and "do":
//   pointer_down / pointer_up / pointer_move  at "x", "y"
//   key_down / key_up / key (down, then up one frame later)   "key": a KeyName ("W", "Space")
//   click   press on the centre of the active object named "object", release a frame later
//   hold    press on that centre and keep holding
//   release lift the pointer where it is ("object" optional, only for readability)
//   drag    from "object"'s centre (or from where the pointer is held), move by "by": [dx, dy]
//           or to "to": [x, y] over "seconds" (default 0.3), then release unless
//           "release": false
//   tilt    device acceleration "x", "y", "z" in g (missing axes 0)
//   pad_add / pad_remove   plug gamepad "pad" (0..9, default 0) in or out
//   pad_down / pad_up / pad_press (down, then up one frame later)   "button": a PadButtonName
//   pad_axis  "axis": a PadAxisName ("LeftX", "RightTrigger"), "value": -1..1 (triggers 0..1)
//   quit    end the run
// Positions are screen pixels with the origin at the top-left, as in a screenshot. "pointer"
// is the finger number (default 0; -1 is the left mouse button). "comment" is ignored.
// Clicks go through the real pointer routing: whatever is on top at that point receives them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/pad_code.h"
#include "engine/math/math.h"

namespace eng::input {

struct ScriptAction {
  enum class Op {
    PointerDown,
    PointerUp,
    PointerMove,
    KeyDown,
    KeyUp,
    KeyPress,
    Click,
    Hold,
    Release,
    Drag,
    Tilt,
    PadAdd,
    PadRemove,
    PadDown,
    PadUp,
    PadPress,
    PadAxis,
    Quit
  };
  Op op = Op::Click;
  std::string opName;  // as written
  double time = -1;    // game seconds, or -1
  int frame = -1;      // frame number, or -1
  int pointer = 0;
  Vector2 position{0, 0};  // top-left origin, as written
  KeyCode key = KeyCode::None;
  std::string object;
  bool hasBy = false, hasTo = false;
  Vector2 by{0, 0}, to{0, 0};
  float seconds = 0.3f;
  bool release = true;
  Vector3 tilt{0, 0, 0};
  int pad = 0;  // scripted pad number; its id in the input queues is ScriptPadId(pad)
  PadButton button = PadButton::A;
  eng::PadAxis axis = eng::PadAxis::LeftX;
  float value = 0;
};

/// The input queues' id of scripted pad `n`: negative, so it never meets an SDL instance id.
constexpr int ScriptPadId(int n) {
  return -1 - n;
}

struct Script {
  std::string file;  // for messages
  std::vector<ScriptAction> actions;
};

/// Parses a script. On failure returns false with one line in `error`:
/// "FILE: actions[2].key: unknown key 'Shift' ...", or "FILE: line 3, column 7: ..." for JSON.
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
/// Reads and parses `path`, then plays it from the next frame (replacing any script).
/// The app calls this for --input FILE.
bool LoadScript(const std::string& path, std::string& error);
void PlayScript(Script script);
void StopScript();
/// True when no script plays or all its actions (and drags) are done.
bool ScriptFinished();

/// Finds the screen point (bottom-left origin) of the active object named `name`; false with
/// the reason in `why`. The interface module installs it.
using ObjectLocator = std::function<bool(std::string_view name, Vector2& point, std::string& why)>;
void SetObjectLocator(ObjectLocator locator);

}  // namespace eng::input
