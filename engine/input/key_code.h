// Keyboard keys by name, independent of SDL.
#pragma once

#include <string_view>

namespace eng {

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

/// "W", "Alpha1", "Space", "LeftArrow"...; "None" for unknown values.
const char* KeyName(KeyCode key);
/// The key of a name as KeyName writes it (letters also in lower case, digits "0".."9");
/// KeyCode::None when there is no such key.
KeyCode KeyFromName(std::string_view name);

}  // namespace eng
