/*
 * Translates between key codes and their names through one table indexed by the code's number. The
 * table is built on first use, and both directions read it.
 */
#include "engine/platform/KeyCode.h"

#include <array>
#include <string>

namespace engine {

namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// Each code between None and Count needs a name here: an unset slot stays empty, and
// KeyFromName("") would then return that code.
const std::array<std::string, kKeys>& Names() {
  static const std::array<std::string, kKeys> names = [] {
    std::array<std::string, kKeys> n;
    auto set = [&](KeyCode k, std::string s) { n[static_cast<int>(k)] = std::move(s); };
    set(KeyCode::None, "none");
    set(KeyCode::Backspace, "backspace");
    set(KeyCode::Tab, "tab");
    set(KeyCode::Return, "return");
    set(KeyCode::Escape, "escape");
    set(KeyCode::Space, "space");
    set(KeyCode::Delete, "delete");
    set(KeyCode::Insert, "insert");
    set(KeyCode::Home, "home");
    set(KeyCode::End, "end");
    set(KeyCode::PageUp, "page up");
    set(KeyCode::PageDown, "page down");
    // This and the two loops below count up from the first code of a run, so digits, letters and
    // function keys must stay consecutive in the enum: A + 2 is C and gets "c".
    for (int i = 0; i < 10; ++i)
      set(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), std::to_string(i));
    for (int i = 0; i < 26; ++i)
      set(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), std::string(1, char('a' + i)));
    set(KeyCode::UpArrow, "up");
    set(KeyCode::DownArrow, "down");
    set(KeyCode::LeftArrow, "left");
    set(KeyCode::RightArrow, "right");
    set(KeyCode::LeftShift, "left shift");
    set(KeyCode::RightShift, "right shift");
    set(KeyCode::LeftControl, "left ctrl");
    set(KeyCode::RightControl, "right ctrl");
    set(KeyCode::LeftAlt, "left alt");
    set(KeyCode::RightAlt, "right alt");
    for (int i = 0; i < 12; ++i)
      set(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), "f" + std::to_string(i + 1));
    set(KeyCode::Back, "back");
    return n;
  }();
  return names;
}
}  // namespace

// The match is exact, including case. The search starts at 1 because None is also the answer for
// no match.
KeyCode KeyFromName(std::string_view name) {
  const auto& names = Names();
  for (int i = 1; i < kKeys; ++i)
    if (names[i] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

// The view points into the static table or a literal, so it stays valid after the call.
std::string_view KeyName(KeyCode key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeys ? std::string_view(Names()[i]) : std::string_view("none");
}

}  // namespace engine
