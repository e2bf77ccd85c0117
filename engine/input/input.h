// Per-frame input: keys, mouse and touch pointers, gamepads, device tilt.
//
// Events reach the input module between frames (from SDL, the scripted input, or tests
// through the Queue functions) and take effect in the next frame's EarlyUpdate, so every
// behaviour of a frame sees the same state. Pointer positions are screen pixels with the
// origin at the bottom-left and y up (the interface's world units).
#pragma once

#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/pad_code.h"
#include "engine/math/math.h"

union SDL_Event;

namespace eng {

/// Mouse buttons are pointers -1 (left), -2 (right), -3 (middle); fingers are 0, 1, 2...
/// (the lowest free number when the finger touches down).
inline constexpr int kMouseLeft = -1;
inline constexpr int kMouseRight = -2;
inline constexpr int kMouseMiddle = -3;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

/// One raw pointer event of this frame, in arrival order (the interface routes these).
struct PointerInput {
  enum class Kind { Down, Up, Move };
  Kind kind = Kind::Move;
  int pointerId = kMouseLeft;
  Vector2 position{0, 0};
};

namespace Input {

// Keys: held, or went down / up during this frame.
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKey();

// Mouse: button 0 left, 1 right, 2 middle.
Vector2 mousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// Mouse wheel steps of this frame: positive away from the player (scroll up).
float mouseScrollDelta();

// Touches of this frame (those that ended this frame included, with phase Ended).
int touchCount();
Touch GetTouch(int index);  // a default Touch when out of range

/// Device acceleration in g along the screen's axes (x right, y up, z out of the screen),
/// with gravity, the way phone games read tilt; zero without an accelerometer.
Vector3 acceleration();

// Gamepads, hot-plugged: every connected pad counts, so any of them drives. A button is held
// while it is held on some pad; an axis reads the pad that pushes it furthest.
int padCount();
bool GetPadButton(PadButton button);
bool GetPadButtonDown(PadButton button);
bool GetPadButtonUp(PadButton button);
/// -1..1 for the sticks (x right, y up), 0..1 for the triggers; 0 without a pad.
float GetPadAxis(PadAxis axis);

/// Pointer events of this frame, in order.
const std::vector<PointerInput>& PointerEvents();
/// Position of a pointer that is down (or the mouse); false if it is not known.
bool PointerPosition(int pointerId, Vector2& out);
/// Pointers currently pressed, mouse buttons included.
std::vector<int> PressedPointers();

// Feeding (SDL, the scripted input, tests). Applied at the next frame's EarlyUpdate.
void QueueKey(KeyCode key, bool down);
void QueuePointer(PointerInput::Kind kind, int pointerId, Vector2 position);
void QueuePointerDown(int pointerId, Vector2 position);
void QueuePointerUp(int pointerId, Vector2 position);
void QueuePointerMove(int pointerId, Vector2 position);
void QueueScroll(float steps);
/// Pads by id (SDL's instance ids; scripts and tests use negative ids). Events of a pad that
/// is not connected are dropped; removing a pad releases its buttons (up this frame).
void QueuePadAdded(int padId);
void QueuePadRemoved(int padId);
void QueuePadButton(int padId, PadButton button, bool down);
/// `value` is clamped to the axis' range; a value that is not a number reads 0.
void QueuePadAxis(int padId, PadAxis axis, float value);
/// Overrides the sensor until cleared (scripted tilt, tests).
void SetAccelerationOverride(Vector3 value);
void ClearAccelerationOverride();

/// Translates one SDL event (keys, mouse, fingers, game controllers, window size). The display's
/// event pump hands every event here.
void HandleSdlEvent(const SDL_Event& event);

/// Adds the input system to the frame loop (once). Not headless: opens the accelerometer
/// when the device has one and starts SDL's game controllers (pads plugged in already
/// arrive as added events).
void Install(bool headless = true);
bool IsInstalled();

}  // namespace Input

}  // namespace eng
