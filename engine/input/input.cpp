// The input module (input.h): queued events applied between frames, and the queries.
//
// clang-format off
// Index of this file:
// [SECTION] state and events
// [SECTION] system
// [SECTION] queries
// [SECTION] queueing and overrides
// [SECTION] installation
// clang-format on
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/trace.h"
#include "engine/input/detail/input_internal.h"
#include "engine/input/input_script.h"

namespace eng {

// [SECTION] state and events

namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);

// One record for every kind of input, so a single queue keeps the arrival order across devices.
// Only the fields that belong to `kind` are filled in; the others keep their defaults.
struct QueuedEvent {
  enum class Kind { Key, Pointer, Scroll, PadAdded, PadRemoved, PadButton, PadAxis };
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;
  PointerInput pointer;
  float scroll = 0;
  int pad = 0;
  PadButton button = PadButton::A;
  PadAxis axis = PadAxis::LeftX;
  float value = 0;
};

struct PadState {
  std::array<bool, kPadButtons> held{};
  std::array<float, kPadAxes> axes{};
};

// lastFramePosition is the position at the start of the frame, so the reported delta covers all
// moves applied in it. An ended touch stays in the map until the next EarlyUpdate, so its last
// frame can still be queried.
struct TouchState {
  Vector2 position{0, 0};
  Vector2 lastFramePosition{0, 0};
  bool began = false;
  bool ended = false;
};

// The held arrays, pads and touches persist across frames; the down and up arrays, scroll,
// frameTouches and frameEvents are rebuilt by each EarlyUpdate. The Queue functions only append to
// `queue`.
struct State {
  std::array<bool, kKeys> held{};
  std::array<bool, kKeys> downThisFrame{};
  std::array<bool, kKeys> upThisFrame{};
  std::array<bool, 3> mouseHeld{};
  std::array<bool, 3> mouseDown{};
  std::array<bool, 3> mouseUp{};
  Vector2 mouse{0, 0};
  float scroll = 0;  // wheel steps of this frame
  std::map<int, PadState> pads;  // pad id -> state
  std::array<bool, kPadButtons> padDown{};
  std::array<bool, kPadButtons> padUp{};
  std::map<int, TouchState> touches;  // finger id -> state
  std::vector<Touch> frameTouches;
  std::vector<PointerInput> frameEvents;
  std::vector<QueuedEvent> queue;
  bool overrideAccel = false;
  Vector3 accelOverride{0, 0, 0};
};

// Built on first use, so events can be queued and state read before Install.
State& S() {
  static State s;
  return s;
}

int MouseIndex(int pointerId) {
  return -pointerId - 1;
}  // -1 -> 0, -2 -> 1, -3 -> 2

bool HeldOnAnyPad(size_t button) {
  for (auto& [id, pad] : S().pads)
    if (pad.held[button]) return true;
  return false;
}

// Down and up edges are taken over all pads together. With A held on pad 1, pressing A on pad 2
// sets no padDown, and padUp comes only when the last of the two lets go. The early return drops
// repeated reports.
void SetPadButton(PadState& pad, size_t button, bool down) {
  State& s = S();
  if (pad.held[button] == down) return;
  const bool before = HeldOnAnyPad(button);
  pad.held[button] = down;
  const bool after = HeldOnAnyPad(button);
  if (!before && after) s.padDown[button] = true;
  if (before && !after) s.padUp[button] = true;
}

void ApplyPad(const QueuedEvent& e) {
  State& s = S();
  auto it = s.pads.find(e.pad);
  switch (e.kind) {
    case QueuedEvent::Kind::PadAdded:
      if (it != s.pads.end()) return;
      s.pads[e.pad] = PadState();
      Trace::Emit("pad", {{"what", "added"}, {"pad", e.pad}});
      return;
    case QueuedEvent::Kind::PadRemoved:
      if (it == s.pads.end()) return;
      // The buttons go up while the pad is still in the map, because SetPadButton looks at all
      // connected pads to find the edge; erasing first would lose the padUp of this frame.
      for (size_t b = 0; b < kPadButtons; ++b) SetPadButton(it->second, b, false);
      s.pads.erase(it);
      Trace::Emit("pad", {{"what", "removed"}, {"pad", e.pad}});
      return;
    case QueuedEvent::Kind::PadButton: {
      auto b = static_cast<size_t>(e.button);
      if (it != s.pads.end() && b < kPadButtons) SetPadButton(it->second, b, e.down);
      return;
    }
    case QueuedEvent::Kind::PadAxis: {
      auto a = static_cast<size_t>(e.axis);
      if (it == s.pads.end() || a >= kPadAxes) return;
      const bool trigger = e.axis == PadAxis::LeftTrigger || e.axis == PadAxis::RightTrigger;
      // clamp would let a NaN through, so non-finite values, infinities included, become 0 first.
      const float v = std::isfinite(e.value) ? e.value : 0.0f;
      it->second.axes[a] = std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
      return;
    }
    default:
      return;
  }
}

void Apply(const QueuedEvent& e) {
  State& s = S();
  if (e.kind == QueuedEvent::Kind::Scroll) {
    s.scroll += e.scroll;
    return;
  }
  if (e.kind != QueuedEvent::Kind::Key && e.kind != QueuedEvent::Kind::Pointer) {
    ApplyPad(e);
    return;
  }
  if (e.kind == QueuedEvent::Kind::Key) {
    auto i = static_cast<size_t>(e.key);
    // Index 0 is never stored as held, and the upper bound keeps the array accesses in range.
    if (i == 0 || i >= kKeys) return;
    // Edges need a change of state, so key repeat gives no second down. A down and an up in one
    // frame set both flags and leave the key not held, so a quick tap is still seen by GetKeyDown.
    if (e.down && !s.held[i]) s.downThisFrame[i] = true;
    if (!e.down && s.held[i]) s.upThisFrame[i] = true;
    s.held[i] = e.down;
    return;
  }
  const PointerInput& p = e.pointer;
  if (p.pointerId < 0) {
    int m = MouseIndex(p.pointerId);
    // Only three buttons have slots; pointer -4 would map to index 3.
    if (m > 2) return;
    // The position is taken before the duplicate checks, so even a dropped down or up moves the
    // mouse.
    s.mouse = p.position;
    if (p.kind == PointerInput::Kind::Down) {
      if (s.mouseHeld[m]) return;  // a second down without an up is noise
      s.mouseHeld[m] = s.mouseDown[m] = true;
    } else if (p.kind == PointerInput::Kind::Up) {
      if (!s.mouseHeld[m]) return;
      s.mouseHeld[m] = false;
      s.mouseUp[m] = true;
    }
    s.frameEvents.push_back(p);
    return;
  }
  auto it = s.touches.find(p.pointerId);
  if (p.kind == PointerInput::Kind::Down) {
    // A finger already down ignores another down, but an id that ended earlier in this frame may
    // start again and replaces the old entry.
    if (it != s.touches.end() && !it->second.ended) return;
    TouchState t;
    t.position = t.lastFramePosition = p.position;
    t.began = true;
    s.touches[p.pointerId] = t;
  } else {
    if (it == s.touches.end() || it->second.ended) return;  // move or up of an unknown finger
    it->second.position = p.position;
    if (p.kind == PointerInput::Kind::Up) it->second.ended = true;
  }
  s.frameEvents.push_back(p);
}

// [SECTION] system

class InputSystem final : public System {
 public:
  // Clears what belonged to the last frame, then collects and applies new events, then builds the
  // touch list from the result. Clearing has to come first, or edges set by Apply would be wiped
  // before a behaviour could read them.
  void EarlyUpdate() override {
    State& s = S();
    // Fingers that ended last frame are gone now.
    for (auto it = s.touches.begin(); it != s.touches.end();)
      it = it->second.ended ? s.touches.erase(it) : std::next(it);
    for (auto& [id, t] : s.touches) {
      t.began = false;
      t.lastFramePosition = t.position;
    }
    s.downThisFrame.fill(false);
    s.upThisFrame.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.scroll = 0;
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.frameEvents.clear();
    // The script runs before the queue is taken, so what it queues takes effect in this same
    // frame.
    input::detail::RunScript();
    input::detail::PollSensor();
    std::vector<QueuedEvent> queue;
    // Taking the queue out leaves s.queue empty and gives the loop a vector that no Queue call can
    // grow; anything queued meanwhile waits for the next frame.
    queue.swap(s.queue);
    for (const QueuedEvent& e : queue) Apply(e);
    s.frameTouches.clear();
    for (auto& [id, t] : s.touches) {
      Touch out;
      out.fingerId = id;
      out.position = t.position;
      out.deltaPosition = t.position - t.lastFramePosition;
      // Ended outranks Began: a finger that goes down and up within one frame is reported once, as
      // Ended. A finger moved from x 10 to 15 and back to 10 has no delta and counts as
      // Stationary.
      out.phase = t.ended                              ? TouchPhase::Ended
                  : t.began                            ? TouchPhase::Began
                  : out.deltaPosition != Vector2(0, 0) ? TouchPhase::Moved
                                                       : TouchPhase::Stationary;
      s.frameTouches.push_back(out);
    }
  }
  void OnReset() override {
    State& s = S();
    // Also drops events still queued, connected pads and the tilt override.
    s = State();
    input::detail::ResetScript();
  }
};

InputSystem& TheSystem() {
  static InputSystem sys;
  return sys;
}
bool gInstalled = false;

}  // namespace

// [SECTION] queries

namespace Input {

bool GetKey(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kKeys && S().held[i];
}
bool GetKeyDown(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kKeys && S().downThisFrame[i];
}
bool GetKeyUp(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kKeys && S().upThisFrame[i];
}
// A touch that ended in this frame still counts, since it stays in the map until the next
// EarlyUpdate.
bool anyKey() {
  const State& s = S();
  return std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; }) ||
         std::any_of(s.mouseHeld.begin(), s.mouseHeld.end(), [](bool b) { return b; }) ||
         !s.touches.empty();
}

Vector2 mousePosition() {
  return S().mouse;
}
bool GetMouseButton(int b) {
  return b >= 0 && b < 3 && S().mouseHeld[b];
}
bool GetMouseButtonDown(int b) {
  return b >= 0 && b < 3 && S().mouseDown[b];
}
bool GetMouseButtonUp(int b) {
  return b >= 0 && b < 3 && S().mouseUp[b];
}
float mouseScrollDelta() {
  return S().scroll;
}

int touchCount() {
  return static_cast<int>(S().frameTouches.size());
}
Touch GetTouch(int index) {
  const auto& t = S().frameTouches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

Vector3 acceleration() {
  const State& s = S();
  return s.overrideAccel ? s.accelOverride : input::detail::SensorAcceleration();
}

int padCount() {
  return static_cast<int>(S().pads.size());
}
bool GetPadButton(PadButton button) {
  auto i = static_cast<size_t>(button);
  return i < kPadButtons && HeldOnAnyPad(i);
}
bool GetPadButtonDown(PadButton button) {
  auto i = static_cast<size_t>(button);
  return i < kPadButtons && S().padDown[i];
}
bool GetPadButtonUp(PadButton button) {
  auto i = static_cast<size_t>(button);
  return i < kPadButtons && S().padUp[i];
}
float GetPadAxis(PadAxis axis) {
  auto i = static_cast<size_t>(axis);
  float out = 0;
  if (i >= kPadAxes) return out;
  // The comparison ignores the sign but the result keeps it: -0.8 on one pad and 0.5 on another
  // give -0.8. On equal deflection the lower pad id wins, as the map is ordered by id and the
  // comparison is strict.
  for (auto& [id, pad] : S().pads)
    if (std::fabs(pad.axes[i]) > std::fabs(out)) out = pad.axes[i];
  return out;
}

const std::vector<PointerInput>& PointerEvents() {
  return S().frameEvents;
}

bool PointerPosition(int pointerId, Vector2& out) {
  const State& s = S();
  if (pointerId < 0) {
    // Every negative id gets the mouse position, but only -1 to -3 return true.
    out = s.mouse;
    return MouseIndex(pointerId) <= 2;
  }
  auto it = s.touches.find(pointerId);
  if (it == s.touches.end()) return false;
  out = it->second.position;
  return true;
}

std::vector<int> PressedPointers() {
  const State& s = S();
  std::vector<int> out;
  // Undoes MouseIndex: slot 0 becomes pointer -1, slot 2 becomes -3.
  for (int m = 0; m < 3; ++m)
    if (s.mouseHeld[m]) out.push_back(-m - 1);
  for (auto& [id, t] : s.touches)
    if (!t.ended) out.push_back(id);
  return out;
}

// [SECTION] queueing and overrides

void QueueKey(KeyCode key, bool down) {
  QueuedEvent e;
  e.kind = QueuedEvent::Kind::Key;
  e.key = key;
  e.down = down;
  S().queue.push_back(e);
}
void QueuePointer(PointerInput::Kind kind, int pointerId, Vector2 position) {
  QueuedEvent e;
  e.kind = QueuedEvent::Kind::Pointer;
  e.pointer = PointerInput{kind, pointerId, position};
  S().queue.push_back(e);
}
void QueueScroll(float steps) {
  QueuedEvent e;
  e.kind = QueuedEvent::Kind::Scroll;
  e.scroll = steps;
  S().queue.push_back(e);
}
void QueuePointerDown(int id, Vector2 p) {
  QueuePointer(PointerInput::Kind::Down, id, p);
}
void QueuePointerUp(int id, Vector2 p) {
  QueuePointer(PointerInput::Kind::Up, id, p);
}
void QueuePointerMove(int id, Vector2 p) {
  QueuePointer(PointerInput::Kind::Move, id, p);
}

void QueuePadAdded(int padId) {
  QueuedEvent e;
  e.kind = QueuedEvent::Kind::PadAdded;
  e.pad = padId;
  S().queue.push_back(e);
}
void QueuePadRemoved(int padId) {
  QueuedEvent e;
  e.kind = QueuedEvent::Kind::PadRemoved;
  e.pad = padId;
  S().queue.push_back(e);
}
void QueuePadButton(int padId, PadButton button, bool down) {
  QueuedEvent e;
  e.kind = QueuedEvent::Kind::PadButton;
  e.pad = padId;
  e.button = button;
  e.down = down;
  S().queue.push_back(e);
}
void QueuePadAxis(int padId, PadAxis axis, float value) {
  QueuedEvent e;
  e.kind = QueuedEvent::Kind::PadAxis;
  e.pad = padId;
  e.axis = axis;
  e.value = value;
  S().queue.push_back(e);
}

// Acts at once, unlike the queued events.
void SetAccelerationOverride(Vector3 value) {
  S().overrideAccel = true;
  S().accelOverride = value;
}
void ClearAccelerationOverride() {
  S().overrideAccel = false;
}

// [SECTION] installation

void Install(bool headless) {
  // The first call decides: after Install(true), a later Install(false) returns here and opens no
  // devices.
  if (gInstalled) return;
  gInstalled = true;
  Engine::AddSystem(&TheSystem());
  if (headless) return;
  input::detail::OpenSensor();
  input::detail::OpenGamepads();
}
bool IsInstalled() {
  return gInstalled;
}

}  // namespace Input

}  // namespace eng
