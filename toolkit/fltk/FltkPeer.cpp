// The part of every FLTK control peer: FLTK's events become the model's
// Events in the order a Windows control reports them, and the model's State is
// shown on the widget (place, colours, visibility, enabling, stacking).
#include "toolkit/fltk/FltkPeer.h"

#include "text/Cp1251.h"
#include "toolkit/model/Colors.h"
#include "toolkit/model/Ids.h"
#include "toolkit/model/Keys.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <utility>

namespace tk::fltk {

namespace {

// The cursors FLTK has for the Windows system cursor ids; -1 when none fits.
int FlCursorFor(std::uintptr_t id) {
    constexpr std::pair<std::uintptr_t, Fl_Cursor> kCursors[] = {
        {cursor::Arrow, FL_CURSOR_ARROW},   {cursor::IBeam, FL_CURSOR_INSERT},
        {cursor::Wait, FL_CURSOR_WAIT},     {cursor::No, FL_CURSOR_WAIT},
        {cursor::Cross, FL_CURSOR_CROSS},   {cursor::UpArrow, FL_CURSOR_N},
        {cursor::SizeNWSE, FL_CURSOR_NWSE}, {cursor::SizeNESW, FL_CURSOR_NESW},
        {cursor::SizeWE, FL_CURSOR_WE},     {cursor::SizeNS, FL_CURSOR_NS},
        {cursor::SizeAll, FL_CURSOR_MOVE},  {cursor::Hand, FL_CURSOR_HAND},
        {cursor::Help, FL_CURSOR_HELP}};
    for (const auto& [windows, fl] : kCursors)
        if (windows == id)
            return fl;
    return -1;
}

int ButtonOf(int flButton) {
    return flButton == FL_LEFT_MOUSE ? 1 : flButton == FL_RIGHT_MOUSE ? 2 : 3;
}

std::int32_t ButtonBit(int button) {
    return static_cast<std::int32_t>(button == 1   ? ks::LButton
                                     : button == 2 ? ks::RButton
                                                   : ks::MButton);
}

} // namespace

FPeer::FPeer(FltkPlatform& platform, const peer::PeerInit& init, Fl_Widget* w, WidgetHooks*& slot)
    : p_(platform), parent_(dynamic_cast<FPeer*>(init.parent)), ev_(init.events), st_(init.state),
      w_(w), id_(init.id), slot_(&slot) {
    slot = this;
    p_.Enter(*this);
    // A child's widget goes into the FLTK window its parent lies in.
    FPeer* host = parent_;
    while (host && host->St().kind != Kind::Window)
        host = host->parent_;
    if (host && !host->Gone())
        static_cast<Fl_Group*>(host->w_)->add(w);
}

FPeer::~FPeer() {
    // A widget still here at the end of the process is left to FLTK.
    if (w_)
        Unhook();
    p_.Leave(*this);
}

void FPeer::Unhook() {
    *slot_ = nullptr;
    w_->callback(static_cast<Fl_Callback*>(nullptr), nullptr);
}

void FPeer::Apply(std::uint32_t aspects) {
    if (Gone())
        return;
    if (aspects & peer::aspect::Place)
        PlaceWidget();
    ApplyKind(aspects);
    if (aspects & peer::aspect::Colors)
        w_->color(FlColor(St().back));
    if (aspects & peer::aspect::Enabled) {
        if (St().enabled)
            w_->activate();
        else
            w_->deactivate();
    }
    if (aspects & ~peer::aspect::Visible)
        w_->redraw();
    if (aspects & peer::aspect::Visible) {
        if (St().visible)
            ShowWidget();
        else
            w_->hide();
    }
}

void FPeer::PlaceWidget() {
    SetWidgetBounds(St().bounds);
    if (Fl_Group* g = w_->parent())
        g->redraw();
}

void FPeer::SetWidgetBounds(const Rect& bounds) {
    const Rect r = WidgetRect(bounds);
    inResize_ = true;
    // FLTK cannot show a widget of size 0; it is kept at least 1 x 1.
    w_->resize(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()));
    inResize_ = false;
}

void FPeer::Destroy() {
    if (Gone())
        return;
    w_->hide();
    if (Fl_Group* g = w_->parent())
        g->remove(w_);
    Unhook();
    Fl::delete_widget(w_); // FLTK may still be inside one of its calls
    w_ = nullptr;
}

void FPeer::Raise() {
    if (Gone())
        return;
    if (Fl_Group* g = w_->parent()) {
        g->remove(w_);
        g->add(w_);
        g->redraw();
    }
}

void FPeer::Invalidate() {
    if (!Gone())
        w_->redraw();
}

void FPeer::Focus() {
    // take_focus sends FL_FOCUS; Fl::focus alone would not. The control losing
    // the focus hears it first, as under Win32; take_focus alone would tell
    // the new one before the old one.
    if (Gone() || Fl::focus() == w_)
        return;
    if (AcceptsFocus() && w_->visible_r() && w_->active_r() && Fl::focus() &&
        !Fl::focus()->as_window())
        Fl::focus(nullptr);
    w_->take_focus();
}

void FPeer::ShowWidget() {
    // FLTK hands the focus of a window that holds it itself to the first
    // child it can when a child is shown; a native window keeps it where it is.
    Fl_Widget* held = Fl::focus();
    const bool ancestorHolds = held && held != w_ && w_->inside(held);
    if (ancestorHolds)
        Fl::focus_ = nullptr;
    w_->show();
    if (ancestorHolds && !Fl::focus())
        Fl::focus_ = held;
}

void FPeer::OnFlResize(int x, int y, int w, int h, const std::function<void()>& base) {
    if (inResize_ || Gone()) {
        base();
        return;
    }
    // Moved or sized from outside (the window manager): the model decides
    // what the control takes.
    const Rect got = ev_->PlacedByPlatform(BoundsOfWidget({x, y, x + w, y + h}));
    if (Gone())
        return;
    SetWidgetBounds(got);
    ApplyKind(peer::aspect::Place);
    if (Fl_Group* g = w_->parent())
        g->redraw();
    else
        w_->redraw();
}

Fl_Color FPeer::TextColor() const {
    return FlColor(St().enabled ? St().font.color : core::ResolveColorValue(sys::GrayText));
}

Fl_Boxtype FPeer::EdgeBox(Fl_Boxtype none) const {
    const std::uint32_t ex = St().exStyle;
    if (ex & wsx::ClientEdge)
        return FL_DOWN_BOX;
    if (ex & wsx::StaticEdge)
        return FL_THIN_DOWN_BOX;
    if (ex & wsx::DlgModalFrame)
        return FL_UP_BOX;
    if (St().border)
        return FL_BORDER_BOX;
    return none;
}

void FPeer::ShowCursor(bool entering) {
    if (St().cursor == 0 || Gone())
        return;
    Fl_Window* win = w_->as_window() ? w_->as_window() : w_->window();
    if (!win)
        return;
    const int c = entering ? FlCursorFor(St().cursor) : FL_CURSOR_DEFAULT;
    if (c >= 0)
        win->cursor(static_cast<Fl_Cursor>(c));
}

MouseData FPeer::Mouse(int button) const {
    MouseData m;
    m.button = button;
    m.keys = static_cast<std::int32_t>(KeyState(Fl::event_state()));
    const Point o = Origin();
    m.pos = PackXY(Fl::event_x() - o.x, Fl::event_y() - o.y);
    return m;
}

FPeer::Point FPeer::Origin() const {
    if (w_->as_window())
        return {0, 0};
    return {w_->x(), w_->y()};
}

int FPeer::OnFlEvent(int event, const std::function<int(int)>& base) {
    return HandleEvent(event, base);
}

int FPeer::HandleEvent(int event, const std::function<int(int)>& base) {
    if (Gone())
        return base(event);
    switch (event) {
    case FL_PUSH: {
        const int button = ButtonOf(Fl::event_button());
        MouseData m = Mouse(button);
        m.keys |= ButtonBit(button);
        if (Fl::event_clicks() > 0)
            ev_->MouseDblClick(m);
        else
            ev_->MouseDown(m);
        if (!Gone() && St().enabled)
            base(event);
        return 1;
    }
    case FL_RELEASE: {
        const int button = ButtonOf(Fl::event_button());
        MouseData m = Mouse(button);
        m.keys &= ~ButtonBit(button);
        ev_->MouseUp(m);
        if (Gone() || !St().enabled)
            return 1;
        base(event);
        if (Gone() || button != 1)
            return 1;
        if (const Point o = Origin(); Fl::event_inside(o.x, o.y, w_->w(), w_->h()))
            Released();
        return 1;
    }
    case FL_MOVE:
    case FL_DRAG:
        ev_->MouseMove(Mouse(0));
        if (!Gone())
            base(event);
        return 1;
    case FL_MOUSEWHEEL: {
        MouseData m = Mouse(0);
        const int delta = -120 * Fl::event_dy();
        m.keys = static_cast<std::int32_t>((static_cast<std::uint32_t>(delta) << 16) |
                                           (static_cast<std::uint32_t>(m.keys) & 0xFFFFu));
        ev_->MouseWheel(m);
        return 1;
    }
    case FL_ENTER:
    case FL_LEAVE:
        ShowCursor(event == FL_ENTER);
        if (event == FL_ENTER)
            ev_->MouseEnter();
        else
            ev_->MouseLeave();
        if (!Gone())
            base(event);
        return 1;
    case FL_FOCUS:
        if (!AcceptsFocus() || !St().enabled)
            return 0;
        base(event);
        ev_->FocusIn();
        return 1;
    case FL_UNFOCUS:
        base(event);
        ev_->FocusOut();
        return 1;
    case FL_KEYBOARD:
        return KeyEvent(base);
    case FL_KEYUP: {
        // The release of a character key without a code of its own pairs
        // with the vk::Packet its press reported (character keysyms lie
        // below FLTK's function-key range).
        const int flKey = Fl::event_key();
        ev_->KeyUp(core::KeyOrPacket(VirtualKey(flKey), flKey > 0 && flKey < 0xFF00),
                   KeyState(Fl::event_state()));
        return Gone() ? 1 : base(event);
    }
    default:
        return base(event);
    }
}

int FPeer::KeyEvent(const std::function<int(int)>& base) {
    const std::string typed = Fl::event_length() > 0 ? Utf8ToCp1251(Fl::event_text()) : "";
    const char ch = typed.empty() ? 0 : typed[0];
    const peer::KeyLeft left =
        ev_->KeyDown(VirtualKey(Fl::event_key()), ch, KeyState(Fl::event_state()));
    // A consumed key or character ends here: FLTK's own handling would read
    // the event's text again.
    if (Gone() || !left.own || (ch != 0 && left.ch == 0))
        return 1;
    return OwnKey(left, base);
}

} // namespace tk::fltk
