/*
 * Maps gamepad buttons and axes to names and back, using one table for each enum, indexed by the
 * enum's value. Value to name is a bounds-checked lookup; name to value is a linear search shared
 * by both enums through the FromName template. Since PadButton::A is itself value 0 and there is
 * no None member, an unknown name is reported by a false result.
 */
#include "engine/input/pad_code.h"

#include <cstddef>

namespace eng {

namespace {
// Same order as PadButton; the assertions below catch a missing entry but not a swapped one.
constexpr const char* kButtons[] = {"A",
                                    "B",
                                    "X",
                                    "Y",
                                    "Back",
                                    "Guide",
                                    "Start",
                                    "LeftStick",
                                    "RightStick",
                                    "LeftShoulder",
                                    "RightShoulder",
                                    "DPadUp",
                                    "DPadDown",
                                    "DPadLeft",
                                    "DPadRight"};
constexpr const char* kAxes[] = {"LeftX",  "LeftY",       "RightX",
                                 "RightY", "LeftTrigger", "RightTrigger"};
static_assert(sizeof(kButtons) / sizeof(kButtons[0]) == static_cast<size_t>(PadButton::Count));
static_assert(sizeof(kAxes) / sizeof(kAxes[0]) == static_cast<size_t>(PadAxis::Count));

// N is deduced from the table, so the search covers its whole length. On failure `out` keeps its
// previous value.
template <class E, size_t N>
bool FromName(std::string_view name, const char* const (&names)[N], E& out) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}
}  // namespace

const char* PadButtonName(PadButton button) {
  // Negative values wrap to large ones and also end up as "None".
  auto i = static_cast<size_t>(button);
  return i < static_cast<size_t>(PadButton::Count) ? kButtons[i] : "None";
}

const char* PadAxisName(PadAxis axis) {
  auto i = static_cast<size_t>(axis);
  return i < static_cast<size_t>(PadAxis::Count) ? kAxes[i] : "None";
}

bool PadButtonFromName(std::string_view name, PadButton& out) {
  return FromName(name, kButtons, out);
}

bool PadAxisFromName(std::string_view name, PadAxis& out) {
  return FromName(name, kAxes, out);
}

}  // namespace eng
