// The headless double: controls as in-memory records with the platform's
// notification order (position-changing, move, size; kill-focus, set-focus;
// change on every text change). This file holds the backend object, its
// metrics and its recording canvas; the controls, the loop and the inspector
// that stands for the user have files of their own.
#include "toolkit/headless/HeadlessControl.h"

#include "toolkit/core/Ids.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tk::headless {

namespace detail {

std::string KindName(Kind k) {
    switch (k) {
    case Kind::Window:
        return "Window";
    case Kind::Edit:
        return "Edit";
    case Kind::Label:
        return "Label";
    case Kind::Button:
        return "Button";
    case Kind::PaintBox:
        return "PaintBox";
    }
    return "?";
}

// The "#" flag adds the 0x prefix except for zero, so 255 gives "0xff" and 0 gives plain "0". The
// longest result, "0xffffffff", fits the buffer with its terminator.
std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%#x", v);
    return buf;
}

} // namespace detail

using detail::Any;
using detail::KindName;

// ---------------------------------------------------------------------------
// Metrics

std::int32_t EmPixels(const FontSpec& font) {
    if (font.height < 0)
        return -font.height;
    // Integer division rounds down: a height of 16 gives an em of 12. The lower bound of 1 matters
    // for height 1, where 4 / 5 would give 0 and text without width.
    if (font.height > 0)
        return std::max<std::int32_t>(1, font.height * 4 / 5);
    return 11;
}

std::int32_t TextWidth(const FontSpec& font, const Text& text) {
    const std::int32_t em = EmPixels(font);
    // Adding 1 before halving rounds odd ems up: em 11 gives 6 per character, 7 in bold, so four
    // characters at the default height measure 24 or 28.
    const std::int32_t per = (em + 1) / 2 + ((font.style & fs::Bold) ? 1 : 0);
    return per * static_cast<std::int32_t>(text.size());
}

std::int32_t LineHeight(const FontSpec& font) {
    return EmPixels(font) * 4 / 3;
}

// ---------------------------------------------------------------------------
// Canvas

void RecordingCanvas::FillRect(const Rect& r, Color color) {
    // An empty or inverted rectangle leaves no trace in the record, so a test sees no operation
    // for it.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    PaintOp op;
    op.what = PaintOp::What::Fill;
    op.rect = r;
    op.color = color;
    ops_.push_back(op);
}

void RecordingCanvas::SetStretchMode(int mode) {
    // The mode is kept as well as recorded, because each later StretchDraw copies it into its own
    // operation.
    mode_ = mode;
    PaintOp op;
    op.what = PaintOp::What::StretchMode;
    op.mode = mode;
    ops_.push_back(op);
}

void RecordingCanvas::StretchDraw(const Bitmap& bitmap, const Rect& r) {
    if (bitmap.Empty())
        return;
    PaintOp op;
    op.what = PaintOp::What::Stretch;
    op.rect = r;
    op.mode = mode_;
    // Only the address is kept: the bitmap must still exist when a reader of the operations
    // follows this pointer.
    op.bitmap = &bitmap;
    ops_.push_back(op);
}

void RecordingCanvas::Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
    if (bitmap.Empty())
        return;
    PaintOp op;
    op.what = PaintOp::What::Draw;
    // Nothing is scaled, so the right and bottom edges come from the bitmap's size: a 16 by 16
    // bitmap at (4, 5) gives {4, 5, 20, 21}.
    op.rect = {x, y, x + bitmap.Width(), y + bitmap.Height()};
    op.bitmap = &bitmap;
    ops_.push_back(op);
}

// ---------------------------------------------------------------------------
// Backend

HeadlessBackend& HeadlessBackend::Get() {
    static HeadlessBackend backend;
    return backend;
}

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

// Control pointers obtained earlier dangle after this. Ids and handles are positions in controls_,
// so they start at 1 again, and message names must be registered anew to get a number.
void HeadlessBackend::Reset() {
    controls_.clear();
    app_.reset();
    mainWindow_ = nullptr;
    focused_ = captured_ = nullptr;
    log_.clear();
    boxes_.clear();
    onBox_ = nullptr;
    registered_.clear();
    onException_ = nullptr;
    pending_ = nullptr;
    posted_.clear();
    actions_.clear();
    timers_.clear();
    now_ = 0;
    dpi_ = 96;
    dpiQueries_ = 0;
    pointerX_ = pointerY_ = 0;
    running_ = quit_ = false;
}

// Takes ownership and returns a plain pointer for the caller to use. The control must be in
// controls_ before Record runs, since IdOf looks it up there and would otherwise log it as #0.
template <class T> T* HeadlessBackend::Adopt(std::unique_ptr<T> c) {
    T* raw = c.get();
    controls_.push_back(std::move(c));
    Record(raw, "Create");
    return raw;
}

Window* HeadlessBackend::NewWindow(Control* parent, const Text& title) {
    // A window may have no parent, but a given one must be alive. Destroyed controls keep their
    // place in controls_, which is why they can still be asked.
    if (parent && !parent->Alive())
        throw std::invalid_argument("NewWindow: the parent was destroyed");
    auto* w = Adopt(std::make_unique<detail::HeadlessWindow>(*this, parent, title));
    // The first window made while none is set becomes the main one; its end requests the end of
    // the loop through Forget.
    if (!mainWindow_)
        mainWindow_ = w;
    return w;
}

Edit* HeadlessBackend::NewEdit(Control& parent, bool password, bool readOnly) {
    if (!parent.Alive())
        throw std::invalid_argument("NewEdit: the parent was destroyed");
    return Adopt(detail::MakeEdit(*this, parent, password, readOnly));
}

Label* HeadlessBackend::NewLabel(Control& parent, const Text& text) {
    if (!parent.Alive())
        throw std::invalid_argument("NewLabel: the parent was destroyed");
    return Adopt(detail::MakeLabel(*this, parent, text));
}

Button* HeadlessBackend::NewButton(Control& parent, const Text& caption) {
    if (!parent.Alive())
        throw std::invalid_argument("NewButton: the parent was destroyed");
    return Adopt(detail::MakeButton(*this, parent, caption));
}

PaintBox* HeadlessBackend::NewPaintBox(Control& parent) {
    if (!parent.Alive())
        throw std::invalid_argument("NewPaintBox: the parent was destroyed");
    return Adopt(detail::MakePaintBox(*this, parent));
}

std::unique_ptr<Bitmap> HeadlessBackend::NewBitmap() {
    return detail::MakeBitmap();
}
std::unique_ptr<Timer> HeadlessBackend::NewTimer() {
    return detail::MakeTimer(*this);
}
std::unique_ptr<TipWindow> HeadlessBackend::NewTipWindow() {
    return detail::MakeTip(*this);
}

void HeadlessBackend::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    // The handler gets this local copy, not the element in boxes_: if it opens another box, the
    // vector may reallocate and a reference into it would dangle. The record is stored first, so
    // the handler already finds it in MessageBoxes.
    MessageBoxRecord r{text, caption.empty() ? Text("Error") : caption, icon};
    boxes_.push_back(r);
    Record("MessageBox " + r.caption + ": " + text);
    if (onBox_)
        onBox_(r);
}

std::int32_t HeadlessBackend::ScreenDpiY() {
    ++dpiQueries_;
    return dpi_;
}

Color HeadlessBackend::ResolveColor(Color color) const {
    return ResolveColorValue(color);
}

std::uint32_t HeadlessBackend::RegisterMessage(std::string_view name) {
    for (std::size_t i = 0; i < registered_.size(); ++i)
        if (core::SameMessageName(registered_[i], name))
            return wm::RegisteredFirst + static_cast<std::uint32_t>(i);
    registered_.emplace_back(name);
    return wm::RegisteredFirst + static_cast<std::uint32_t>(registered_.size() - 1);
}

// A handle is the control's position plus one, the same number IdOf gives, so handle 3 means
// controls_[2] and 0 stays free for "none". A destroyed control answers null although its record
// remains.
Control* HeadlessBackend::FromHandle(Handle h) const {
    if (h == 0 || h > controls_.size())
        return nullptr;
    Control* c = controls_[h - 1].get();
    return c->Alive() ? c : nullptr;
}

void HeadlessBackend::PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    // A message for an unknown or destroyed control is dropped silently.
    if (Control* c = FromHandle(window))
        Post(*c, id, wParam, lParam);
}

void HeadlessBackend::PointerPosition(std::int32_t& x, std::int32_t& y) const {
    x = pointerX_;
    y = pointerY_;
}

std::vector<Control*> HeadlessBackend::AllControls() const {
    std::vector<Control*> out;
    for (auto& c : controls_)
        out.push_back(c.get());
    return out;
}

// Answers 0 for a control this backend does not own.
int HeadlessBackend::IdOf(const Control& c) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].get() == &c)
            return static_cast<int>(i + 1);
    return 0;
}

bool HeadlessBackend::Created(const Control& c) const {
    bool created = false;
    Any{const_cast<Control&>(c)}.Visit([&](auto& h) { created = h.Created(); });
    return created;
}

void HeadlessBackend::Record(const Control* c, const std::string& what) {
    log_.push_back(KindName(c->GetKind()) + "#" + std::to_string(IdOf(*c)) + " " + what);
}

// Moves the focus and notifies both sides, the loser first. Each notice carries the other
// control's id, or 0 if there is none; setting the current focus again does nothing.
void HeadlessBackend::SetFocusTo(Control* c) {
    if (c == focused_)
        return;
    Control* old = focused_;
    // Changed before any notice goes out, so handlers that ask for the focused control get the new
    // one.
    focused_ = c;
    if (old && old->Alive()) {
        Record(old, "KillFocus");
        Any{*old}.Visit([&](auto& h) {
            h.Notice(wm::KillFocus, c ? static_cast<std::uintptr_t>(IdOf(*c)) : 0, 0);
        });
    }
    // The kill-focus handler may itself move the focus. If A loses it to B and A's handler gives
    // it to C, the nested call has already notified C, and B must not be told it has the focus.
    if (c && focused_ == c) {
        Record(c, "SetFocus");
        // The window remembers the control before its set-focus handler runs, so a handler that
        // moves the focus on leaves the later control remembered.
        if (auto* w = core::WindowMemory::Of(c))
            w->FocusEntered(*c);
        Any{*c}.Visit([&](auto& h) {
            h.Notice(wm::SetFocus, old ? static_cast<std::uintptr_t>(IdOf(*old)) : 0, 0);
        });
    }
}

// Drops the backend's references to a control without sending focus notices. Queued messages hold
// plain pointers to their target, so they are removed too and cannot reach it later.
void HeadlessBackend::Forget(Control* c) {
    if (focused_ == c)
        focused_ = nullptr;
    if (captured_ == c)
        captured_ = nullptr;
    std::erase_if(posted_, [c](const Posted& p) { return p.target == c; });
    if (mainWindow_ == c)
        MainWindowClosed();
}

void HeadlessBackend::MainWindowClosed() {
    // Only raises the flag that QuitRequested reports; no window is closed or destroyed here.
    quit_ = true;
}

} // namespace tk::headless

tk::Backend& tk::CreateBackend() {
    return tk::headless::HeadlessBackend::Get();
}
