// The keyboard rules of the web backend, in the order a Windows window runs
// them: the key-down hook first (it gives the parent its preview), then Tab
// navigation for a Tab that nobody consumed (no character follows), the
// character hook, Enter for the default button, and the control's own keys.
// Whatever is left stays the browser's: caret keys, typing, copy and paste.
#include "toolkit/web/WebBackend.h"

namespace tk::web {

bool OwnKeyOf(Control& c, std::int32_t key, char ch, bool replaced);

KeyOutcome RouteKeyDown(Control& c, std::int32_t key0, std::uint32_t shift, char32_t typed) {
    const char ch0 = typed ? UnicodeToCp1251(typed) : 0;
    std::int32_t key = KeyOrPacket(key0, typed != 0);
    if (key == 0)
        return {};
    const bool ctrlAlt = (shift & (ks::Ctrl | ks::Alt)) != 0;
    if (c.OnKeyDown()) {
        KeyHandler h = c.OnKeyDown();
        h(c, key, shift);
    }
    if (key == 0 || !c.Alive())
        return {true}; // the hook consumed the key, and so its character
    Window* win = TopWindowOf(&c);
    if (key == vk::Tab && win && win->TabNavigation() && !ctrlAlt) {
        NavigateTab(*win, &c, (shift & ks::Shift) != 0);
        return {true};
    }
    char ch = ch0;
    if (ch != 0 && c.OnChar()) {
        CharHandler h = c.OnChar();
        h(c, ch, shift);
    }
    if (!c.Alive() || (ch0 != 0 && ch == 0))
        return {true};
    if (key == vk::F4 && (shift & ks::Alt) && win) {
        win->Send(wm::Close, 0, 0);
        return {true};
    }
    if (key == vk::Return && win && !ctrlAlt) {
        auto* btn = dynamic_cast<Button*>(&c);
        if (!btn || !btn->IsDefault()) {
            PressDefaultButton(*win);
            if (c.GetKind() != Kind::Edit)
                return {true};
        }
    }
    return {OwnKeyOf(c, key, ch, ch != ch0)};
}

void RouteKeyUp(Control& c, std::int32_t key, std::uint32_t shift) {
    if (c.OnKeyUp()) {
        KeyHandler h = c.OnKeyUp();
        h(c, key, shift);
    }
}

} // namespace tk::web
