// Scripted input (input_script.h): parsing the actions, playing them through the input queues.
//
// clang-format off
// Index of this file:
// [SECTION] parsing actions
// [SECTION] playing
// [SECTION] scripts
// [SECTION] frame hook
// clang-format on
#include "engine/input/input_script.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/input/detail/input_internal.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/json/json.h"

namespace eng::input {

// [SECTION] parsing actions

namespace {

using Json = eng::json::Json;
using Op = ScriptAction::Op;

const std::map<std::string, Op>& Ops() {
  static const std::map<std::string, Op> ops = {{"pointer_down", Op::PointerDown},
                                                {"pointer_up", Op::PointerUp},
                                                {"pointer_move", Op::PointerMove},
                                                {"key_down", Op::KeyDown},
                                                {"key_up", Op::KeyUp},
                                                {"key", Op::KeyPress},
                                                {"click", Op::Click},
                                                {"hold", Op::Hold},
                                                {"release", Op::Release},
                                                {"drag", Op::Drag},
                                                {"tilt", Op::Tilt},
                                                {"pad_add", Op::PadAdd},
                                                {"pad_remove", Op::PadRemove},
                                                {"pad_down", Op::PadDown},
                                                {"pad_up", Op::PadUp},
                                                {"pad_press", Op::PadPress},
                                                {"pad_axis", Op::PadAxis},
                                                {"quit", Op::Quit}};
  return ops;
}

// The members an action may carry; ParseAction refuses the rest, so a misspelt member is an error
// instead of being silently ignored. A new Op needs an entry here as well as in Ops and in the
// switches of ParseAction and Execute.
std::set<std::string> Allowed(Op op) {
  std::set<std::string> a = {"t", "frame", "do", "comment"};
  switch (op) {
    case Op::PointerDown:
    case Op::PointerUp:
    case Op::PointerMove:
      a.insert({"x", "y", "pointer"});
      break;
    case Op::KeyDown:
    case Op::KeyUp:
    case Op::KeyPress:
      a.insert("key");
      break;
    case Op::Click:
    case Op::Hold:
    case Op::Release:
      a.insert({"object", "pointer"});
      break;
    case Op::Drag:
      a.insert({"object", "pointer", "by", "to", "seconds", "release"});
      break;
    case Op::Tilt:
      a.insert({"x", "y", "z"});
      break;
    case Op::PadAdd:
    case Op::PadRemove:
      a.insert("pad");
      break;
    case Op::PadDown:
    case Op::PadUp:
    case Op::PadPress:
      a.insert({"pad", "button"});
      break;
    case Op::PadAxis:
      a.insert({"pad", "axis", "value"});
      break;
    case Op::Quit:
      break;
  }
  return a;
}

// Thrown by the parsing helpers and caught in ParseScript, which joins both parts into one
// message; `member` is a path such as "actions[2].key".
struct ParseError {
  std::string member, reason;
};

// Names from the script are quoted in messages; a control character in one (a "\n" in a JSON
// string) must not break the message into lines.
std::string OneLine(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[12];
      // A newline comes out as <U+000A>. Bytes from 0x80 up never get here, so UTF-8 names stay
      // readable.
      std::snprintf(buf, sizeof buf, "<U+%04X>", c);
      out += buf;
    }
  }
  return out;
}

double Number(const Json& j, const std::string& member) {
  if (!j.is_number()) throw ParseError{member, "must be a number"};
  double v = j.get<double>();
  if (!std::isfinite(v)) throw ParseError{member, "must be a finite number"};
  return v;
}

Vector2 Pair(const Json& j, const std::string& member) {
  if (!j.is_array() || j.size() != 2) throw ParseError{member, "must be an array of two numbers"};
  return Vector2(static_cast<float>(Number(j[0], member + "[0]")),
                 static_cast<float>(Number(j[1], member + "[1]")));
}

// `at` is the path of this action for messages. The op is settled first because it decides which
// members are allowed; the first problem found throws, so no half-filled action gets out.
ScriptAction ParseAction(const Json& j, const std::string& at) {
  if (!j.is_object()) throw ParseError{at, "must be an object"};
  ScriptAction a;
  auto doIt = j.find("do");
  if (doIt == j.end() || !doIt->is_string()) throw ParseError{at + ".do", "is missing (a string)"};
  a.opName = doIt->get<std::string>();
  auto op = Ops().find(a.opName);
  if (op == Ops().end()) {
    std::string names;
    for (auto& [n, o] : Ops()) names += (names.empty() ? "" : ", ") + n;
    throw ParseError{at + ".do", "unknown action '" + a.opName + "'; expected one of " + names};
  }
  a.op = op->second;
  std::set<std::string> allowed = Allowed(a.op);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!allowed.count(it.key()))
      throw ParseError{at + "." + it.key(), "is not a member of a '" + a.opName + "' action"};
  bool hasT = j.contains("t"), hasFrame = j.contains("frame");
  // Equal flags mean that both or neither were given.
  if (hasT == hasFrame) throw ParseError{at, "needs exactly one of \"t\" (seconds) or \"frame\""};
  if (hasT) {
    a.time = Number(j["t"], at + ".t");
    if (a.time < 0) throw ParseError{at + ".t", "must be >= 0"};
  } else {
    const Json& f = j["frame"];
    // The range is checked on the long long, so the value fits when it is read as int below.
    if (!f.is_number_integer() || f.get<long long>() < 0 || f.get<long long>() > 100000000)
      throw ParseError{at + ".frame", "must be a whole number >= 0"};
    a.frame = f.get<int>();
  }
  if (j.contains("pad")) {
    const Json& p = j["pad"];
    if (!p.is_number_integer() || p.get<long long>() < 0 || p.get<long long>() > 9)
      throw ParseError{at + ".pad", "must be a gamepad number 0..9"};
    a.pad = p.get<int>();
  }
  if (j.contains("pointer")) {
    const Json& p = j["pointer"];
    if (!p.is_number_integer() || p.get<long long>() < -3 || p.get<long long>() > 9)
      throw ParseError{at + ".pointer", "must be a finger number 0..9 or a mouse button -1..-3"};
    a.pointer = p.get<int>();
  }
  // need throws for an absent member while opt reads it as 0; both refuse a value that is not a
  // finite number.
  auto need = [&](const char* m) {
    if (!j.contains(m)) throw ParseError{at + "." + m, "is missing"};
    return static_cast<float>(Number(j[m], at + "." + m));
  };
  auto opt = [&](const char* m) {
    return j.contains(m) ? static_cast<float>(Number(j[m], at + "." + m)) : 0.0f;
  };
  switch (a.op) {
    case Op::PointerDown:
    case Op::PointerUp:
    case Op::PointerMove:
      a.position = Vector2(need("x"), need("y"));
      break;
    case Op::KeyDown:
    case Op::KeyUp:
    case Op::KeyPress: {
      if (!j.contains("key") || !j["key"].is_string())
        throw ParseError{at + ".key", "is missing (a key name)"};
      std::string k = j["key"].get<std::string>();
      a.key = KeyFromName(k);
      if (a.key == KeyCode::None)
        throw ParseError{
            at + ".key",
            "unknown key '" + k + "' (use names like \"W\", \"Space\", \"Escape\", \"LeftArrow\")"};
      break;
    }
    case Op::Click:
    case Op::Hold:
      if (!j.contains("object") || !j["object"].is_string() ||
          j["object"].get<std::string>().empty())
        throw ParseError{at + ".object", "is missing (the name of an object on screen)"};
      a.object = j["object"].get<std::string>();
      break;
    case Op::Release:
      // The name is only carried into the trace event; Execute finds what to let go by the pointer
      // number.
      if (j.contains("object")) {
        if (!j["object"].is_string()) throw ParseError{at + ".object", "must be a string"};
        a.object = j["object"].get<std::string>();
      }
      break;
    case Op::Drag:
      if (j.contains("object")) {
        if (!j["object"].is_string() || j["object"].get<std::string>().empty())
          throw ParseError{at + ".object", "must be the name of an object on screen"};
        a.object = j["object"].get<std::string>();
      }
      a.hasBy = j.contains("by");
      a.hasTo = j.contains("to");
      if (a.hasBy == a.hasTo) throw ParseError{at, "a drag needs exactly one of \"by\" or \"to\""};
      if (a.hasBy) a.by = Pair(j["by"], at + ".by");
      if (a.hasTo) a.to = Pair(j["to"], at + ".to");
      if (j.contains("seconds")) {
        a.seconds = static_cast<float>(Number(j["seconds"], at + ".seconds"));
        if (a.seconds < 0 || a.seconds > 600) throw ParseError{at + ".seconds", "must be 0..600"};
      }
      if (j.contains("release")) {
        if (!j["release"].is_boolean()) throw ParseError{at + ".release", "must be true or false"};
        a.release = j["release"].get<bool>();
      }
      break;
    case Op::Tilt:
      a.tilt = Vector3(opt("x"), opt("y"), opt("z"));
      break;
    case Op::PadAdd:
    case Op::PadRemove:
      break;
    case Op::PadDown:
    case Op::PadUp:
    case Op::PadPress: {
      if (!j.contains("button") || !j["button"].is_string())
        throw ParseError{at + ".button", "is missing (a gamepad button name)"};
      std::string b = j["button"].get<std::string>();
      if (!PadButtonFromName(b, a.button))
        throw ParseError{at + ".button", "unknown gamepad button '" + b +
                                             "' (use names like \"A\", \"B\", \"DPadUp\", "
                                             "\"Start\")"};
      break;
    }
    case Op::PadAxis: {
      if (!j.contains("axis") || !j["axis"].is_string())
        throw ParseError{at + ".axis", "is missing (a gamepad axis name)"};
      std::string ax = j["axis"].get<std::string>();
      if (!PadAxisFromName(ax, a.axis))
        throw ParseError{at + ".axis", "unknown gamepad axis '" + ax +
                                           "' (use LeftX, LeftY, RightX, RightY, LeftTrigger or "
                                           "RightTrigger)"};
      a.value = need("value");
      const bool trigger = a.axis == PadAxis::LeftTrigger || a.axis == PadAxis::RightTrigger;
      // Out of range is an error here, whereas QueuePadAxis would clamp the value without a word.
      if (a.value < (trigger ? 0.0f : -1.0f) || a.value > 1.0f)
        throw ParseError{at + ".value", trigger ? "must be 0..1 for a trigger" : "must be -1..1"};
      break;
    }
    case Op::Quit:
      break;
  }
  return a;
}

// [SECTION] playing

struct Drag {
  int pointer;
  Vector2 from, to;  // bottom-left origin
  // Time at which the action ran. Each step is computed afresh from it, so uneven frames do not
  // add up to a drift.
  double start;
  float seconds;
  bool release;
};

// Playback state of the one script that can run at a time. done[i] belongs to script.actions[i],
// so the two must have the same length. The NextFrame lists hold the releases owed for presses
// made in this frame.
struct Player {
  Script script;
  std::vector<bool> done;
  bool playing = false;
  std::vector<Drag> drags;
  std::vector<std::pair<int, Vector2>> upsNextFrame;  // pointer, position
  std::vector<KeyCode> keyUpsNextFrame;
  std::vector<std::pair<int, PadButton>> padUpsNextFrame;  // pad id, button
  std::map<int, Vector2> held;  // pointer -> position, bottom-left origin
  ObjectLocator locator;
};

Player& P() {
  static Player p;
  return p;
}

// Script coordinates count y down from the top: on a screen 600 high, y 100 becomes 500.
Vector2 ToScreen(Vector2 topLeft) {
  return Vector2(topLeft.x, static_cast<float>(Screen::height()) - topLeft.y);
}

// Reports the action and lets the script go on; nothing here stops the playback.
void Fail(size_t index, const ScriptAction& a, const std::string& why) {
  Log::Error("input script " + P().script.file + ": actions[" + std::to_string(index) + "] (" +
             a.opName + "): " + why);
  Trace::Emit("input", {{"index", index}, {"do", a.opName}, {"object", a.object}, {"ok", false}});
}

// The preset reason is used when no locator is set; otherwise the locator may replace it. On false
// the failure is already reported, so callers just return.
bool Locate(size_t index, const ScriptAction& a, Vector2& point) {
  std::string why = "no interface module to find objects";
  if (P().locator && P().locator(a.object, point, why)) return true;
  Fail(index, a, why);
  return false;
}

// Queues the event and remembers the position together, so that Release and a Drag without an
// object know where the pointer is.
void Down(int pointer, Vector2 p) {
  Input::QueuePointerDown(pointer, p);
  P().held[pointer] = p;
}
void Up(int pointer, Vector2 p) {
  Input::QueuePointerUp(pointer, p);
  P().held.erase(pointer);
}

// Runs one due action through the input queues. A step that fails goes through Fail and returns
// early; reaching the end means success, so each action leaves one "input" trace event, with ok
// false or true.
void Execute(size_t index, const ScriptAction& a) {
  Player& pl = P();
  Vector2 point;
  switch (a.op) {
    case Op::PointerDown:
      Down(a.pointer, ToScreen(a.position));
      break;
    case Op::PointerUp:
      Up(a.pointer, ToScreen(a.position));
      break;
    case Op::PointerMove: {
      Vector2 p = ToScreen(a.position);
      Input::QueuePointerMove(a.pointer, p);
      // Only the position of a held pointer is kept; adding an entry for a hovering mouse would
      // make Release believe it was pressed.
      if (pl.held.count(a.pointer)) pl.held[a.pointer] = p;
      break;
    }
    case Op::KeyDown:
      Input::QueueKey(a.key, true);
      break;
    case Op::KeyUp:
      Input::QueueKey(a.key, false);
      break;
    case Op::KeyPress:
      Input::QueueKey(a.key, true);
      // The up waits for the next frame so that GetKey sees the key held for one whole frame;
      // queued together, both events would be applied in the same EarlyUpdate.
      pl.keyUpsNextFrame.push_back(a.key);
      break;
    case Op::Click:
      if (!Locate(index, a, point)) return;
      Down(a.pointer, point);
      // The same one-frame press as for a key, released at the point that was pressed even if the
      // object moves.
      pl.upsNextFrame.emplace_back(a.pointer, point);
      break;
    case Op::Hold:
      if (!Locate(index, a, point)) return;
      Down(a.pointer, point);
      break;
    case Op::Release: {
      auto it = pl.held.find(a.pointer);
      if (it == pl.held.end()) {
        Fail(index, a, "pointer " + std::to_string(a.pointer) + " is not held");
        return;
      }
      Up(a.pointer, it->second);
      break;
    }
    case Op::Drag: {
      Vector2 from;
      if (!a.object.empty()) {
        if (!Locate(index, a, from)) return;
        auto it = pl.held.find(a.pointer);
        // The input module ignores a second down of a pointer that is already down, so a held one
        // is let go first.
        if (it != pl.held.end()) Up(a.pointer, it->second);
        Down(a.pointer, from);
      } else {
        auto it = pl.held.find(a.pointer);
        if (it == pl.held.end()) {
          Fail(index, a,
               "no \"object\" given and pointer " + std::to_string(a.pointer) + " is not held");
          return;
        }
        from = it->second;
      }
      // `to` is a point and needs the screen height; `by` is a distance and only flips its y. From
      // (100, 300), a `by` of (10, 20) ends at (110, 280).
      Vector2 to = a.hasTo ? ToScreen(a.to) : from + Vector2(a.by.x, -a.by.y);
      // The first move comes in the next frame, since RunScript steps the drags before it runs
      // actions.
      pl.drags.push_back(Drag{a.pointer, from, to, Time::time(), a.seconds, a.release});
      break;
    }
    case Op::Tilt:
      Input::SetAccelerationOverride(a.tilt);
      break;
    case Op::PadAdd:
      Input::QueuePadAdded(ScriptPadId(a.pad));
      break;
    case Op::PadRemove:
      Input::QueuePadRemoved(ScriptPadId(a.pad));
      break;
    case Op::PadDown:
      Input::QueuePadButton(ScriptPadId(a.pad), a.button, true);
      break;
    case Op::PadUp:
      Input::QueuePadButton(ScriptPadId(a.pad), a.button, false);
      break;
    case Op::PadPress:
      Input::QueuePadButton(ScriptPadId(a.pad), a.button, true);
      pl.padUpsNextFrame.emplace_back(ScriptPadId(a.pad), a.button);
      break;
    case Op::PadAxis:
      Input::QueuePadAxis(ScriptPadId(a.pad), a.axis, a.value);
      break;
    case Op::Quit:
      Engine::Quit();
      break;
  }
  Trace::Json ev = {{"index", index}, {"do", a.opName}};
  if (!a.object.empty()) ev["object"] = a.object;
  ev["ok"] = true;
  Trace::Emit("input", ev);
}

}  // namespace

// [SECTION] scripts

bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
  Json root;
  if (eng::json::Error e; !eng::json::Parse(text, root, &e)) {
    // Turn the byte offset into a line and column a person can find.
    size_t byte = std::min<size_t>(e.Position.value_or(0), text.size());
    int line = 1, col = 1;
    for (size_t i = 0; i < byte; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.Reason;
    // Keeps only what follows the last ": " of the reason: "a: b: c" becomes "c".
    auto colon = what.rfind(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    error = file + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
            ": not valid JSON (" + what + ")";
    return false;
  }
  // The root may be the array itself or an object holding it; both are reported as actions[i].
  const Json* list = &root;
  std::string prefix = "actions";
  if (root.is_object()) {
    for (auto it = root.begin(); it != root.end(); ++it)
      if (it.key() != "actions" && it.key() != "comment") {
        error = file + ": " + it.key() + ": unknown member (expected \"actions\")";
        return false;
      }
    if (!root.contains("actions")) {
      error = file + ": actions: is missing (an array of actions)";
      return false;
    }
    list = &root["actions"];
  }
  if (!list->is_array()) {
    error = file + ": actions: must be an array of actions";
    return false;
  }
  // Filled on the side, so `out` stays untouched when an action is refused.
  Script s;
  s.file = file;
  try {
    for (size_t i = 0; i < list->size(); ++i)
      s.actions.push_back(ParseAction((*list)[i], prefix + "[" + std::to_string(i) + "]"));
  } catch (const ParseError& e) {
    error = file + ": " + OneLine(e.member + ": " + e.reason);
    return false;
  }
  out = std::move(s);
  return true;
}

bool LoadScript(const std::string& path, std::string& error) {
  std::string text;
  if (!json::ReadFile(path, text)) {
    error = path + ": cannot read the input script";
    return false;
  }
  Script s;
  // The script now playing is replaced only once the new one has parsed.
  if (!ParseScript(text, path, s, error)) return false;
  PlayScript(std::move(s));
  return true;
}

void PlayScript(Script script) {
  Player& p = P();
  // The locator is set apart from any script, so it is carried across the reset.
  ObjectLocator keep = p.locator;
  p = Player();
  p.locator = std::move(keep);
  // Has to come before the move below, after which the size of script.actions can no longer be
  // relied on.
  p.done.assign(script.actions.size(), false);
  p.script = std::move(script);
  p.playing = true;
}

void StopScript() {
  ObjectLocator keep = P().locator;
  P() = Player();
  P().locator = std::move(keep);
}

// With nothing playing the answer is true. Otherwise having run every action is not enough: a
// click in the last action still owes its release, and a drag may still be under way.
bool ScriptFinished() {
  const Player& p = P();
  if (!p.playing) return true;
  return std::all_of(p.done.begin(), p.done.end(), [](bool d) { return d; }) && p.drags.empty() &&
         p.upsNextFrame.empty() && p.keyUpsNextFrame.empty() && p.padUpsNextFrame.empty();
}

void SetObjectLocator(ObjectLocator locator) {
  P().locator = std::move(locator);
}

// [SECTION] frame hook

namespace detail {

// Owed releases come first, then drags, then due actions. A button clicked in two consecutive
// frames thus goes up before it goes down again; in the other order the second down would be
// dropped as a duplicate.
void RunScript() {
  Player& p = P();
  if (!p.playing) return;
  // Releases promised last frame come first.
  auto ups = std::move(p.upsNextFrame);
  // A moved-from vector has no guaranteed content; clearing makes it certainly empty before the
  // actions below add releases for the next frame.
  p.upsNextFrame.clear();
  for (auto& [id, pos] : ups) Up(id, pos);
  auto keys = std::move(p.keyUpsNextFrame);
  p.keyUpsNextFrame.clear();
  for (KeyCode k : keys) Input::QueueKey(k, false);
  auto pads = std::move(p.padUpsNextFrame);
  p.padUpsNextFrame.clear();
  for (auto& [id, button] : pads) Input::QueuePadButton(id, button, false);
  // Drags in progress move one step per frame.
  double now = Time::time();
  for (size_t i = 0; i < p.drags.size();) {
    Drag& d = p.drags[i];
    // With start 2.0 and seconds 0.5, time 2.25 gives f 0.5, half way. A drag of zero seconds
    // skips the division and jumps to its end, and the clamp keeps a late frame from overshooting.
    float f = d.seconds <= 0 ? 1.0f : static_cast<float>((now - d.start) / d.seconds);
    f = std::clamp(f, 0.0f, 1.0f);
    Vector2 pos = d.from + (d.to - d.from) * f;
    Input::QueuePointerMove(d.pointer, pos);
    if (p.held.count(d.pointer)) p.held[d.pointer] = pos;
    if (f >= 1.0f) {
      // The move to the end point is already queued, so the up follows it at the same position.
      // With release false the pointer stays in held for a later drag or release.
      if (d.release) Up(d.pointer, pos);
      // The next drag slides into slot i, so i must not advance, and `d` no longer refers to this
      // drag.
      p.drags.erase(p.drags.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  int frame = Time::frameCount();
  // Walks the list in script order, not by time: when several actions are due in one frame, the
  // earlier entry runs first.
  for (size_t i = 0; i < p.script.actions.size(); ++i) {
    if (p.done[i]) continue;
    const ScriptAction& a = p.script.actions[i];
    // A frame number, when given, decides alone. The small margin absorbs rounding in the clock:
    // time 0.5 is already due at 0.4999995.
    bool due = a.frame >= 0 ? frame >= a.frame : now + 1e-6 >= a.time;
    if (!due) continue;
    // Marked whatever Execute does, so a click whose object is not found is reported once, not
    // tried again each frame.
    p.done[i] = true;
    Execute(i, a);
  }
}

// Runs when the input system is reset; the object locator survives it.
void ResetScript() {
  StopScript();
}

}  // namespace detail

}  // namespace eng::input
