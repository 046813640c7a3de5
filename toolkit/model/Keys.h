// The keyboard rules every backend shares, in the order Windows follows. A
// backend translates its native key event into these calls and carries out
// what they answer; the calls themselves run only the program's handlers and
// move the focus through Control::SetFocus.
//
// One key press, step by step:
//   1. the key-down hook of the control with the focus sees the key (a
//      component's key preview runs its parent's hook from there); setting the
//      key to 0 consumes it, and its character with it;
//   2. Tab or Shift+Tab (without Ctrl or Alt) in a window with Tab navigation
//      moves the focus to the next or previous Tab stop; no character follows;
//      arrows, Page Up and Page Down never move the focus;
//   3. the window's own keys: Alt+F4 asks the window to close; Enter on a
//      control that is not a button presses the window's default button;
//   4. the character hook sees the character the key types, if any; setting
//      it to 0 consumes the character;
//   5. unless step 3 acted, what is left goes to the control's own handling
//      (an edit inserts the character, Space on a button clicks it, Escape
//      does nothing).
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>
#include <functional>

namespace tk::vk {
// The key of a character that comes without a key of its own (another
// layout's letter, an input method): a key-down handler sees this rather than
// 0, which would say a handler consumed the key.
inline constexpr std::int32_t Packet = 0xE7;
} // namespace tk::vk

namespace tk::core {

// The key code a key press reports: its own, or vk::Packet when it has none
// but still types a character.
inline std::int32_t KeyOrPacket(std::int32_t key, bool typesText) {
    return key == 0 && typesText ? vk::Packet : key;
}

// Steps 1 and 2. `key` is updated in place by the hook.
enum class KeyDown : std::uint8_t {
    Consumed,   // the hook consumed the key, or the control went away: stop
    FocusMoved, // Tab navigation took the key (even when no stop was found): stop
    Goes,       // the key goes on to the character and the window's keys
};
KeyDown RunKeyDown(Control& target, std::int32_t& key, std::uint32_t shift);

// Step 3: what the window does with a key that went through steps 1 and 2.
struct WindowKey {
    enum class Action : std::uint8_t { None, Close, PressDefault } action = Action::None;
    Window* window = nullptr;  // Close: the window to ask
    Control* button = nullptr; // PressDefault: the button to press
};
WindowKey WindowKeyFor(Control& target, std::int32_t key, std::uint32_t shift);

// Step 4. Answers false when the hook consumed the character or the control
// went away; `ch` may come back replaced.
bool RunChar(Control& target, char& ch, std::uint32_t shift);

// The whole path for backends whose key event brings its character along
// (FLTK, the recording platform, a browser page), with `ch` the character the key
// types (0 for none). `act` carries out a window key of step 3 (asks the
// window to close, or clicks the button) when it comes up. The answer says
// what is left for the control's own handling.
struct KeyRoute {
    bool own = false;          // step 5 applies
    std::int32_t key = 0;      // the key as the hook left it
    char ch = 0;               // the character as the hook left it (0: none)
    bool charReplaced = false; // the character hook changed it (or consumed it)
    bool charConsumed = false; // the character hook set it to 0
};
using WindowKeyAction = std::function<void(const WindowKey&)>;
KeyRoute RouteKey(Control& target, std::int32_t key, char ch, std::uint32_t shift,
                  const WindowKeyAction& act);

} // namespace tk::core
