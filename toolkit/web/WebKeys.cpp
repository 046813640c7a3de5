// A browser key press goes through the keyboard rules every backend shares
// (toolkit/core/Keys.h); what they leave is the control's own, and whatever the
// control does not take stays the browser's: caret keys, typing, copy, paste.
#include "toolkit/web/WebBackend.h"

namespace tk::web {

bool OwnKeyOf(Control& c, std::int32_t key, char ch, bool replaced);

KeyOutcome RouteKeyDown(Control& c, std::int32_t key, std::uint32_t shift, char32_t typed) {
    const char ch = typed ? UnicodeToCp1251(typed) : 0;
    const std::int32_t k = KeyOrPacket(key, typed != 0);
    if (k == 0)
        return {};
    const core::KeyRoute r = core::RouteKey(c, k, ch, shift, [](const core::WindowKey& wk) {
        if (wk.action == core::WindowKey::Action::Close)
            wk.window->Send(wm::Close, 0, 0);
        else if (wk.action == core::WindowKey::Action::PressDefault)
            ClickButton(*wk.button);
    });
    if (!r.own || r.charConsumed)
        return {true}; // the rules took the key, or a hook ate its character
    return {OwnKeyOf(c, r.key, r.ch, r.charReplaced)};
}

void RouteKeyUp(Control& c, std::int32_t key, std::uint32_t shift) {
    if (c.OnKeyUp()) {
        KeyHandler h = c.OnKeyUp();
        h(c, key, shift);
    }
}

} // namespace tk::web
