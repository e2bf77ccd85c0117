/*
 * Translates between KeyCode values and their names through one table indexed by the enum's
 * number. KeyName indexes the table directly, while KeyFromName first works out single letters and
 * digits by arithmetic and then searches the table. Both fall back to None for input they do not
 * recognise.
 */
#include "engine/input/key_code.h"

#include <cctype>
#include <string>

namespace eng {

namespace {
// Entries must stand in the order of KeyCode. The assertion below compares only the counts, so two
// swapped names would still compile.
constexpr const char* kNames[] = {
    "None",      "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",    "Alpha9",    "Space",      "Return",      "Escape",
    "Backspace", "Tab",       "LeftArrow",  "RightArrow",  "UpArrow",
    "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "F1",         "F2",          "F3",
    "F4",        "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",       "F11",        "F12"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

const char* KeyName(KeyCode key) {
  // A negative value becomes a huge size_t, so one comparison rejects both ends of the range.
  auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(KeyCode::Count) ? kNames[i] : "None";
}

KeyCode KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // "w" is raised to 'W', 22 places after 'A', giving KeyCode::W; this needs the letters to stay
    // consecutive in the enum.
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9')
      return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
  }
  // Longer names must match exactly, including case: "Space" is found, "space" gives None.
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

}  // namespace eng
