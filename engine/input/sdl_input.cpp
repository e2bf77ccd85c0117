// SDL events, game controllers and the accelerometer. The only file of the module that calls
// SDL.
#include <map>

#include "engine/core/log.h"
#include "engine/input/detail/input_internal.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/sdk/sdl_library.h"

namespace eng {

namespace {

// Letters, digits and F1 to F12 are consecutive both in SDL and in KeyCode, so an offset is
// enough: SDLK_c is 2 past SDLK_a and gives KeyCode::C. The remaining keys are listed singly, and
// anything else becomes None, which HandleSdlEvent drops.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the phone's back button
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// Returns 0 for buttons the game does not use; the caller takes 0 as "ignore this event".
int MouseId(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return kMouseLeft;
    case SDL_BUTTON_RIGHT:
      return kMouseRight;
    case SDL_BUTTON_MIDDLE:
      return kMouseMiddle;
    default:
      return 0;
  }
}

// SDL's y runs down from the top; ours runs up from the bottom.
Vector2 FromWindow(float x, float y) {
  // With a height of 1080, y = 100 from the top becomes 980 from the bottom. The result depends on
  // Screen::height() being current, which the window event below takes care of.
  return Vector2(x, static_cast<float>(Screen::height()) - y);
}

// Drawn pixels per window unit: above 1 on high-density screens (a phone's browser, a HiDPI
// desktop), where mouse positions come in window units and the screen is in drawn pixels.
Vector2 PixelScale(Uint32 windowId) {
  SDL_Window* w = Sdl().GetWindowFromID(windowId);
  // An unknown window or an empty size falls back to a scale of 1, which also avoids a division by
  // zero below.
  if (!w) return Vector2(1, 1);
  int ww = 0, wh = 0, dw = 0, dh = 0;
  Sdl().GetWindowSize(w, &ww, &wh);
  Sdl().GL_GetDrawableSize(w, &dw, &dh);
  if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return Vector2(1, 1);
  // A window 1280 units wide drawn with 2560 pixels gives 2. Each axis has its own ratio.
  return Vector2(static_cast<float>(dw) / static_cast<float>(ww),
                 static_cast<float>(dh) / static_cast<float>(wh));
}

Vector2 FromWindow(Uint32 windowId, int x, int y) {
  // Scaling comes before the flip, because the screen height used for flipping is in drawn pixels.
  Vector2 s = PixelScale(windowId);
  return FromWindow(static_cast<float>(x) * s.x, static_cast<float>(y) * s.y);
}

// An entry lives from finger down to finger up, after which its number can be given out again.
std::map<SDL_FingerID, int> gFingers;  // SDL finger -> our small pointer id

// Gives a new finger the smallest number not in use: with 0 and 2 taken, the next finger gets 1.
// Only a finger-down event allocates; for other events an unknown finger yields a negative id, and
// the caller discards the event.
int FingerId(SDL_FingerID f, bool allocate) {
  auto it = gFingers.find(f);
  if (it != gFingers.end()) return it->second;
  if (!allocate) return -100;
  int id = 0;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [k, v] : gFingers) taken |= v == id;
    // Leaves before the loop's ++id, so id stays on the free number just found.
    if (!taken) break;
  }
  gFingers[f] = id;
  return id;
}

// Open controllers by SDL instance id; the id is the pad id of the input queues.
std::map<SDL_JoystickID, SDL_GameController*> gPads;

// Returns false and leaves `out` alone for buttons without a PadButton counterpart.
bool PadButtonFromSdl(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      out = PadButton::Guide;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = PadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = PadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DPadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DPadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DPadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DPadRight;
      return true;
    default:
      return false;
  }
}

void PadAxisEvent(const SDL_ControllerAxisEvent& a) {
  // SDL's axis values are 16-bit integers, so a stick pushed fully right, 32767, becomes 1.
  // Triggers start from 0 in SDL and need no shift.
  const float v = static_cast<float>(a.value) / 32767.0f;
  switch (a.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      Input::QueuePadAxis(a.which, PadAxis::LeftX, v);
      return;
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL's stick y grows downwards while PadAxis has y up, hence the sign change here and for
      // the right stick.
      Input::QueuePadAxis(a.which, PadAxis::LeftY, -v);
      return;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      Input::QueuePadAxis(a.which, PadAxis::RightX, v);
      return;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      Input::QueuePadAxis(a.which, PadAxis::RightY, -v);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      Input::QueuePadAxis(a.which, PadAxis::LeftTrigger, v);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      Input::QueuePadAxis(a.which, PadAxis::RightTrigger, v);
      return;
    default:
      return;
  }
}

// Takes a device index, which is what SDL puts in the "added" event; the other controller events
// carry the instance id. The id is therefore read from the opened pad and used as the key from
// then on.
void PadAdded(int deviceIndex) {
  SDL_GameController* pad = Sdl().GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("input: a gamepad was plugged in but cannot be opened (") +
                 Sdl().GetError() + ")");
    return;
  }
  const SDL_JoystickID id = Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(pad));
  if (gPads.count(id)) {  // SDL may announce a pad twice; opening it again added a reference
    Sdl().GameControllerClose(pad);
    return;
  }
  gPads[id] = pad;
  const char* name = Sdl().GameControllerName(pad);
  // SDL may return null for the name, and a null pointer must not be appended to a std::string.
  Log::Info(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
  Input::QueuePadAdded(id);
}

void PadRemoved(SDL_JoystickID id) {
  auto it = gPads.find(id);
  // A pad that was never opened, or is already removed, has nothing to close and queues no
  // removal.
  if (it == gPads.end()) return;
  Sdl().GameControllerClose(it->second);
  gPads.erase(it);
  Log::Info("input: gamepad disconnected");
  Input::QueuePadRemoved(id);
}

// Stays null when no accelerometer could be opened; PollSensor then does nothing and gAccel
// remains zero.
SDL_Sensor* gSensor = nullptr;
Vector3 gAccel{0, 0, 0};

}  // namespace

namespace Input {

// Turns one SDL event into calls on the input queues, converting keys, positions and ids on the
// way. Events that have no mapping are dropped.
void HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Holding a key makes SDL repeat its down event; only the first press is queued.
      if (e.key.repeat) return;
      KeyCode k = FromSdl(e.key.keysym.sym);
      if (k != KeyCode::None) QueueKey(k, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
      int id = MouseId(e.button.button);
      if (!id) return;
      QueuePointer(
          e.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up, id,
          FromWindow(e.button.windowID, e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      // Motion is queued under the left button's id, whichever buttons are held.
      QueuePointerMove(kMouseLeft,
                       FromWindow(e.motion.windowID, e.motion.x, e.motion.y));
      return;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With a flipped wheel direction SDL reports the opposite sign, so negating it makes both
      // settings scroll alike.
      QueueScroll(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y
                                                                                   : e.wheel.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions come as fractions of the window, so they are multiplied by the screen
      // size and need no PixelScale. On 1920x1080, (0.5, 0.25) is (960, 270) from the top and y =
      // 810 after the flip.
      Vector2 p = FromWindow(e.tfinger.x * static_cast<float>(Screen::width()),
                             e.tfinger.y * static_cast<float>(Screen::height()));
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) {
        QueuePointerDown(id, p);
      } else if (e.type == SDL_FINGERUP) {
        QueuePointerUp(id, p);
        // The number is freed only after the up event has been queued with it.
        gFingers.erase(e.tfinger.fingerId);
      } else {
        QueuePointerMove(id, p);
      }
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      PadAdded(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      PadRemoved(e.cdevice.which);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      // `b` is set only when the lookup succeeds, so the && also guards its use. Events from pads
      // not in gPads are ignored.
      if (gPads.count(e.cbutton.which) && PadButtonFromSdl(e.cbutton.button, b))
        QueuePadButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (gPads.count(e.caxis.which)) PadAxisEvent(e.caxis);
      return;
    case SDL_WINDOWEVENT:
      // SDL sends this event for size changes made by the program as well as by the user. Its data
      // are window units, so they are scaled to drawn pixels; adding 0.5 rounds to nearest, for
      // example 803 * 1.5 = 1204.5 becomes 1205.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Vector2 s = PixelScale(e.window.windowID);
        Screen::SetSize(static_cast<int>(static_cast<float>(e.window.data1) * s.x + 0.5f),
                        static_cast<int>(static_cast<float>(e.window.data2) * s.y + 0.5f));
      }
      return;
    default:
      return;
  }
}

}  // namespace Input

namespace input::detail {

// A failure here is only logged and the game runs on without tilt.
void OpenSensor() {
  std::string error;
  const SdlLibrary* sdl = LoadSdl(error);
  if (!sdl) {
    Log::Info("input: no sensor support (" + error + "); tilt reads zero");
    return;
  }
  if (sdl->InitSubSystem(SDL_INIT_SENSOR) != 0) {
    Log::Info(std::string("input: no sensor support (") + sdl->GetError() + "); tilt reads zero");
    return;
  }
  for (int i = 0; i < sdl->NumSensors(); ++i) {
    if (sdl->SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    gSensor = sdl->SensorOpen(i);
    // Keeps the first accelerometer that opens; if one fails, the loop tries the next.
    if (gSensor) return;
  }
  Log::Info("input: this device has no accelerometer; tilt reads zero");
}

// Only starts the SDL subsystem. The pads themselves are opened in PadAdded as their "added"
// events arrive, including those for pads plugged in beforehand.
void OpenGamepads() {
  std::string error;
  const SdlLibrary* sdl = LoadSdl(error);
  if (!sdl)
    Log::Info("input: no gamepad support (" + error + ")");
  else if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Info(std::string("input: no gamepad support (") + sdl->GetError() + ")");
}

// Closes every handle without queueing removals.
void CloseGamepads() {
  for (auto& [id, pad] : gPads) Sdl().GameControllerClose(pad);
  gPads.clear();
}

void PollSensor() {
  if (!gSensor) return;
  float d[3] = {0, 0, 0};
  // A failed read keeps the previous acceleration.
  if (Sdl().SensorGetData(gSensor, d, 3) != 0) return;
  // 0 is portrait, 1 landscape, 2 landscape flipped and 3 portrait flipped, matching the cases in
  // DeviceToScreen. An unknown orientation counts as landscape.
  int orientation = 1;
  switch (Sdl().GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_PORTRAIT:
      orientation = 0;
      break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      orientation = 2;
      break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      orientation = 3;
      break;
    default:
      orientation = 1;
      break;
  }
  gAccel = DeviceToScreen(Vector3(d[0], d[1], d[2]), orientation);
}

// Gives the value from the last successful PollSensor, without reading the device.
Vector3 SensorAcceleration() {
  return gAccel;
}

// Converts a raw reading in m/s² to g and turns it from the device's axes to those of the screen
// as it is held.
Vector3 DeviceToScreen(Vector3 d, int orientation) {
  // SDL reports the reaction to gravity (+Y when upright); phone games expect gravity
  // itself in g, so an upright phone reads y = -1.
  Vector3 g = -d / SDL_STANDARD_GRAVITY;
  // Each rotation makes a device held upright in that orientation read y = -1. In landscape with
  // the right side up, gravity is (-1, 0, 0) in device axes, and case 1 turns it into (0, -1, 0).
  // The z axis points out of the screen and is unaffected.
  switch (orientation) {
    case 1:
      return Vector3(-g.y, g.x, g.z);  // right side up
    case 2:
      return Vector3(g.y, -g.x, g.z);
    case 3:
      return Vector3(-g.x, -g.y, g.z);
    default:
      return g;
  }
}

}  // namespace input::detail

}  // namespace eng
