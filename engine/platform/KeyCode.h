#pragma once
// Keyboard keys, independent of the window library. Names follow the usual lower-case
// spelling ("space", "left shift", "a", "0", "f1", "up").

#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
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
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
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
  Back,  // a phone's back button or gesture
  Count
};

// KeyCode::None for a name that is no key.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

}  // namespace engine
