/*
 * Carries one key press through the target's hooks, Tab navigation and the window's own keys, then
 * reports what remains. RouteKey chains the helpers in a fixed order: RunKeyDown may rewrite the
 * key, WindowKeyFor judges the rewritten one, and RunChar comes last. Handlers can destroy the
 * target along the way, so Alive() is asked again after they run.
 */
#include "toolkit/model/Keys.h"

#include "toolkit/model/Focus.h"

namespace tk::core {

namespace {
bool PlainTab(std::int32_t key, std::uint32_t shift) {
    return key == vk::Tab && !(shift & (ks::Ctrl | ks::Alt));
}
} // namespace

KeyDown RunKeyDown(Control& target, std::int32_t& key, std::uint32_t shift) {
    if (key != 0 && target.OnKeyDown()) {
        KeyHandler h = target.OnKeyDown(); // the handler may replace itself
        h(target, key, shift);
    }
    if (key == 0 || !target.Alive())
        return KeyDown::Consumed;
    Window* w = TopWindowOf(&target);
    // A window that holds the focus itself does not navigate; its Tab goes on like another key.
    if (PlainTab(key, shift) && w && w != &target && w->TabNavigation()) {
        if (Control* next = NextTabStop(*w, &target, (shift & ks::Shift) != 0))
            next->SetFocus();
        return KeyDown::FocusMoved;
    }
    return KeyDown::Goes;
}

bool RunChar(Control& target, char& ch, std::uint32_t shift) {
    if (ch != 0 && target.OnChar()) {
        CharHandler h = target.OnChar();
        h(target, ch, shift);
    }
    return ch != 0 && target.Alive();
}

WindowKey WindowKeyFor(Control& target, std::int32_t key, std::uint32_t shift) {
    WindowKey out;
    Window* w = TopWindowOf(&target);
    if (!w || !target.Alive())
        return out;
    if (key == vk::F4 && (shift & ks::Alt)) {
        out.action = WindowKey::Action::Close;
        out.window = w;
    } else if (key == vk::Return && target.GetKind() != Kind::Button) {
        auto* memory = WindowMemory::Of(w);
        if (Control* b = memory ? memory->PressableDefault() : nullptr) {
            out.action = WindowKey::Action::PressDefault;
            out.button = b;
        }
    }
    return out;
}

KeyRoute RouteKey(Control& target, std::int32_t key, char ch, std::uint32_t shift,
                  const WindowKeyAction& act) {
    KeyRoute r;
    r.key = KeyOrPacket(key, ch != 0);
    if (r.key == 0) { // neither a key nor a character: only the control's own handling
        r.own = target.Alive();
        return r;
    }
    if (RunKeyDown(target, r.key, shift) != KeyDown::Goes)
        return r;
    const WindowKey wk = WindowKeyFor(target, r.key, shift);
    if (wk.action != WindowKey::Action::None && act)
        act(wk);
    r.ch = ch;
    // When 'a' is typed, a hook that leaves 'b' sets only charReplaced, while one that sets 0 sets
    // charConsumed as well. A target destroyed inside the hook also counts as consumed.
    if (ch != 0 && target.Alive() && !RunChar(target, r.ch, shift)) {
        r.ch = 0; // consumed: the key still goes on, without its character
        r.charConsumed = true;
    }
    r.charReplaced = r.ch != ch;
    // Only the action is read here, since act may have destroyed the window or button that wk
    // points to.
    r.own = wk.action == WindowKey::Action::None && target.Alive();
    return r;
}

} // namespace tk::core
