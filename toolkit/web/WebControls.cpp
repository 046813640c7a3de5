// The control kinds of the web backend: the window is the page's client area
// (a <div>), an edit box an <input>, a label a <span>, a button a <button>
// and a paint box a <canvas>, each placed at its bounds in the client area.
// Keys go through WebKeys.cpp; what is left here is each kind's own part.
#include "toolkit/web/WebBackend.h"

#include <algorithm>
#include <cstdlib>

namespace tk::web {

namespace {

// The page's window. Several setters only store their value for the getter to read back, and what
// the page itself shows goes through SetPageIcon, ApplyColors and the title call. It doubles as
// core::WindowMemory, which is how a button in it reports itself as the default one.
class WWindow final : public WControl<Window>, public core::WindowMemory {
  public:
    WWindow(WebBackend& b, Control* parent, const Text& title)
        : WControl<Window>(b, parent, kDomWindow) {
        visible_ = false;
        style_ = ws::OverlappedWindow | ws::SysMenu;
        color_ = sys::BtnFace;
        ApplyColors();
        SetText(title);
    }
    void SetIcon(const Pixels& icon) override {
        if (alive_)
            SetPageIcon(icon);
    }
    void SetAlpha(std::uint8_t alpha) override { alpha_ = alpha; }
    std::uint8_t Alpha() const override { return alpha_; }
    void EnableTabNavigation() override { tabNav_ = alive_; }
    bool TabNavigation() const override { return tabNav_; }
    bool IsModal() const override { return false; }
    void SetModalResult(std::int32_t result) override { modalResult_ = result; }
    void BeginUserMove() override {} // a page does not move

  protected:
    // Only a window without a parent names the page. A child window keeps its text to itself and
    // leaves the page title alone.
    void TextChanged() override {
        if (!parent_)
            rectdom_set_title(Cp1251ToUtf8(text_).c_str());
    }
    void Shown() override {
        // Order matters here: the target is picked before the Activate notice but focused last, so
        // activation handlers run while the focus is still where it was. A null target leaves the
        // focus alone.
        Placed();
        // At the first show the first focusable control takes the focus; later
        // the one that had it last gets it back.
        Control* target = core::FocusOnActivate(*this, nullptr);
        Notice(wm::Activate, wa::Active, 0);
        // Only direct children are asked to paint again; a paint box deeper in the tree is not
        // reached from here.
        for (Control* c : children)
            if (c->GetKind() == Kind::PaintBox)
                c->Invalidate();
        if (target)
            target->SetFocus();
    }
    void DefaultHandling(Message& m, std::intptr_t&) override {
        // Close hides the window rather than destroying the object, so the program can show it
        // again. For the main window the same message also ends the program's loop, through Quit.
        if (m.id == wm::Close && alive_) {
            if (b_.MainWindow() == this)
                b_.Quit();
            SetVisible(false);
        }
    }

  private:
    std::uint8_t alpha_ = 255;
    bool tabNav_ = false;
    std::int32_t modalResult_ = 0;
};

// An edit box whose live text, caret and selection belong to the page's <input>. text_ is a copy
// taken at each change, and the flags and the length limit are kept here.
class WEdit final : public WControl<Edit> {
  public:
    WEdit(WebBackend& b, Control& parent, bool password, bool readOnly)
        : WControl<Edit>(b, &parent, kDomEdit), readOnly_(readOnly) {
        if (password)
            passwordChar_ = '*';
        tabStop_ = true;
        style_ = ws::TabStop;
        ctl3d_ = true;
        exStyle_ = wsx::ClientEdge;
        bounds_ = {0, 0, 100, 22};
        Placed();
        ApplyEdge();
        SetColor(sys::Window);
        FontChanged();
        ApplyFlags();
    }
    Text GetText() const override {
        if (!alive_)
            return text_;
        // The page owns the current value, so it is fetched on each call; the buffer is ours to
        // free, and null counts as empty. Once the control is no longer alive, the last copy in
        // text_ answers instead.
        char* v = rectdom_get_value(id_);
        Text t = Utf8ToCp1251(v ? v : "");
        std::free(v);
        return t;
    }
    void SetTextAlign(TextAlign a) override { align_ = a; }
    TextAlign GetTextAlign() const override { return align_; }
    // The page counts UTF-16 units; every 1251 character is one of them.
    std::int32_t SelStart() const override {
        int s = 0, e = 0;
        if (alive_)
            rectdom_edit_selection(id_, &s, &e);
        // The two ends are accepted in either order: 5 and 2 give a start of 2 here and a length
        // of 3 in SelLength. Both begin at 0, which is also the answer for a control that is no
        // longer alive.
        return std::min(s, e);
    }
    std::int32_t SelLength() const override {
        int s = 0, e = 0;
        if (alive_)
            rectdom_edit_selection(id_, &s, &e);
        return std::abs(e - s);
    }
    void SetSelection(std::int32_t start, std::int32_t length) override {
        if (!alive_)
            return;
        const auto n = static_cast<std::int64_t>(GetText().size());
        // Both ends are held inside the text, and a negative length counts as 0. In a text of 5
        // characters, start 3 and length 10 give s = 3 and e = 13, cut to 5. The sum is made in 64
        // bits so that a huge length cannot overflow.
        const std::int64_t s = std::clamp<std::int64_t>(start, 0, n);
        const std::int64_t e = std::clamp<std::int64_t>(s + std::max(0, length), 0, n);
        rectdom_edit_set_selection(id_, static_cast<int>(s), static_cast<int>(e));
    }
    void SetMaxLength(std::int32_t length) override { maxLength_ = std::max(0, length); }
    std::int32_t MaxLength() const override { return maxLength_; }
    void SetPasswordChar(char ch) override {
        passwordChar_ = ch;
        ApplyFlags();
    }
    char PasswordChar() const override { return passwordChar_; }
    void SetReadOnly(bool on) override {
        readOnly_ = on;
        ApplyFlags();
    }
    bool ReadOnly() const override { return alive_ && readOnly_; }
    const Notify& OnChange() const { return onChange_; }
    void SetOnChange(Notify h) noexcept override { onChange_ = std::move(h); }

    bool AcceptsFocus() const override { return true; }
    bool OwnKey(std::int32_t key, char ch, bool replaced) override {
        // char may be signed, which would make the Cyrillic letters of 1251 negative and fail the
        // >= 32 test; the cast keeps them printable. A key without a character has ch 0 and is not
        // printable.
        const auto u = static_cast<unsigned char>(ch);
        const bool printable = u >= 32 && ch != 127;
        // Selected characters do not count, since typing replaces them. With a limit of 5 and a
        // full text of 5, a key is dropped when nothing is selected (5 - 0 >= 5) but goes through
        // when 2 are (5 - 2 = 3). A limit of 0 means no limit.
        if (printable && !readOnly_ && maxLength_ > 0 &&
            static_cast<std::int32_t>(GetText().size()) - SelLength() >= maxLength_)
            return true; // full: the key is dropped, as a native edit does
        if (replaced && printable) {
            // The character handler changed the character: type that one instead.
            if (!readOnly_) {
                rectdom_edit_replace_selection(id_, Cp1251ToUtf8(std::string(1, ch)).c_str());
                Changed();
            }
            // The answer is true for a read-only edit as well, because the browser must not type
            // the original character in place of the replaced one.
            return true;
        }
        (void)key;
        return false; // the browser edits: caret keys, typing, copy and paste
    }
    bool OnDomEvent(DomEvent type, int a, int b, int c) override {
        // By now the browser has already changed the text, so this only takes the new value over.
        // The event stops here and does not reach the base class.
        if (type == DomEvent::Input) {
            Changed();
            return false;
        }
        return WControl<Edit>::OnDomEvent(type, a, b, c);
    }

  protected:
    void TextChanged() override {
        rectdom_edit_set_selection(id_, 0, 0); // a native edit puts the caret at the start
        // The change handler fires for text set by the program too, not just for typing.
        Fire(onChange_);
    }

  private:
    void Changed() {
        text_ = GetText();
        Fire(onChange_);
    }
    void ApplyFlags() {
        // Only whether a password character is set reaches the page, not which one: any nonzero
        // value masks the text, and 0 shows it plainly.
        if (alive_)
            rectdom_edit_flags(id_, readOnly_ ? 1 : 0, passwordChar_ ? 1 : 0);
    }

    Notify onChange_;
    TextAlign align_ = TextAlign::Left;
    std::int32_t maxLength_ = 0;
    char passwordChar_ = 0;
    bool readOnly_ = false;
};

class WLabel final : public WControl<Label> {
  public:
    WLabel(WebBackend& b, Control& parent, const Text& text)
        : WControl<Label>(b, &parent, kDomLabel) {
        bounds_ = {0, 0, 64, 22}; // every backend's default size of a label
        Placed();
        color_ = parent.GetColor();
        FontChanged();
        SetText(text);
    }
    void SetTextAlign(TextAlign a) override { align_ = a; }
    TextAlign GetTextAlign() const override { return align_; }
    void SetAutoSize(bool on) override {
        if (!alive_)
            return;
        autoSize_ = on;
        Fit();
    }
    bool AutoSize() const override { return autoSize_; }
    bool OnDomEvent(DomEvent type, int a, int b, int c) override {
        const bool r = WControl<Label>::OnDomEvent(type, a, b, c);
        if (type == DomEvent::Click && alive_ && enabled_)
            Fire(onClick_);
        return r;
    }

  protected:
    void TextChanged() override { Fit(); }
    void FontChanged() override {
        WControl<Label>::FontChanged();
        Fit();
    }

  private:
    void Fit() {
        if (!autoSize_)
            return;
        // core::FitLabel works out the size from the text, the font and the docking, and calls
        // back into the page for each measurement it needs.
        const core::LabelFit fit = core::FitLabel(
            text_, font_, dock_, [this](const Text& t, std::int32_t& w, std::int32_t& h) {
                MeasureText(font_, t, w, h);
            });
        SetSize(fit.width, fit.height);
    }

    TextAlign align_ = TextAlign::Left;
    bool autoSize_ = false;
};

class WButton final : public WControl<Button> {
  public:
    WButton(WebBackend& b, Control& parent, const Text& caption)
        : WControl<Button>(b, &parent, kDomButton) {
        tabStop_ = true;
        style_ = ws::TabStop;
        bounds_ = {0, 0, 64, 22}; // every backend's default size of a button
        Placed();
        color_ = sys::BtnFace;
        FontChanged();
        SetText(caption);
    }
    void SetDefault(bool on) override {
        if (!alive_)
            return;
        if (on)
            style_ |= ws::DefPushButton;
        else
            style_ &= ~ws::DefPushButton;
        StyleChanged();
    }
    bool IsDefault() const override { return (style_ & ws::DefPushButton) != 0; }

    // A press: the page announces what the program filled in meanwhile.
    void Click() {
        rectdom_press_begin();
        // The destructor ends the press even when the click handler throws, so each begin on the
        // page is matched by an end.
        struct End {
            ~End() { rectdom_press_end(); }
        } end;
        Fire(onClick_);
    }
    bool AcceptsFocus() const override { return true; }
    bool OwnKey(std::int32_t key, char, bool) override {
        // Space presses any button, Return only the default one. Answering true also keeps the
        // browser from making its own click of the key, which would press twice.
        if (key == vk::Space || (key == vk::Return && IsDefault())) {
            Click(); // on the key going down, as the Linux window does
            return true;
        }
        return key == vk::Return; // the browser would click it
    }
    bool OnDomEvent(DomEvent type, int a, int b, int c) override {
        if (type == DomEvent::Click) {
            // A disabled button swallows the click: nothing fires, yet the event still counts as
            // handled.
            if (alive_ && enabled_)
                Click();
            return true;
        }
        return WControl<Button>::OnDomEvent(type, a, b, c);
    }

  protected:
    void StyleChanged() override {
        const bool on = IsDefault();
        // The window's memory, the page's look and the edge must all follow the same style bit, so
        // they are updated together. A parent that carries no WindowMemory is skipped.
        if (auto* w = core::WindowMemory::Of(parent_))
            w->SetDefaultButton(*this, on);
        rectdom_button_default(id_, on ? 1 : 0);
        ApplyEdge();
    }
};

class WPaintBox final : public WControl<PaintBox> {
  public:
    WPaintBox(WebBackend& b, Control& parent) : WControl<PaintBox>(b, &parent, kDomPaint) {
        bounds_ = {0, 0, 64, 64}; // every backend's default size of a paint box
        color_ = parent.GetColor();
        Placed();
    }
    bool OnDomEvent(DomEvent type, int a, int b, int c) override {
        const bool r = WControl<PaintBox>::OnDomEvent(type, a, b, c);
        if (type == DomEvent::Click && alive_ && enabled_)
            Fire(onClick_);
        return r;
    }

  protected:
    void Placed() override {
        WControl<PaintBox>::Placed();
        // A canvas loses its content when it is resized, so each new placement asks for a fresh
        // paint. In the constructor no handler is set yet, and nothing is requested.
        Repaint();
    }
    void Shown() override { Repaint(); }
    // Painting waits for the page's next frame: one paint, whatever moved or
    // changed before it.
    void Repaint() override {
        if (alive_ && onPaint_)
            rectdom_request_paint(id_);
    }

  public:
    void PaintNow() {
        // The frame was requested earlier, so the control may have died or lost its handler in the
        // meantime.
        if (!alive_ || !onPaint_)
            return;
        // The handler runs from a copy, so it may replace or clear onPaint_ while it is drawing.
        PaintHandler h = onPaint_;
        PaintInto(id_, bounds_.Width(), bounds_.Height(), [&](Canvas& cv) { h(*this, cv); });
    }
};

} // namespace

void ClickButton(Control& b) {
    if (b.Alive() && b.GetKind() == Kind::Button)
        static_cast<WButton&>(b).Click();
}

void PaintNow(Control& c) {
    if (c.Alive() && c.GetKind() == Kind::PaintBox)
        static_cast<WPaintBox&>(c).PaintNow();
}

// The kind decides the cast, so a Control of a given Kind must be the class made for it in this
// file. A new kind needs its own case here, or its events are answered false and left to the
// browser.
bool DispatchDomEvent(Control& c, DomEvent type, int a, int b, int c2) {
    switch (c.GetKind()) {
    case Kind::Window:
        return static_cast<WWindow&>(c).OnDomEvent(type, a, b, c2);
    case Kind::Edit:
        return static_cast<WEdit&>(c).OnDomEvent(type, a, b, c2);
    case Kind::Label:
        return static_cast<WLabel&>(c).OnDomEvent(type, a, b, c2);
    case Kind::Button:
        return static_cast<WButton&>(c).OnDomEvent(type, a, b, c2);
    case Kind::PaintBox:
        return static_cast<WPaintBox&>(c).OnDomEvent(type, a, b, c2);
    }
    return false;
}

// Only edits and buttons have keys of their own. False for the rest hands the key back to the
// browser.
bool OwnKeyOf(Control& c, std::int32_t key, char ch, bool replaced) {
    switch (c.GetKind()) {
    case Kind::Edit:
        return static_cast<WEdit&>(c).OwnKey(key, ch, replaced);
    case Kind::Button:
        return static_cast<WButton&>(c).OwnKey(key, ch, replaced);
    default:
        return false;
    }
}

// Like the makers below, this passes ownership to the backend through Adopt; the returned pointer
// is for use only and must not be deleted.
Window* MakeWebWindow(WebBackend& b, Control* parent, const Text& title) {
    return b.Adopt(std::make_unique<WWindow>(b, parent, title));
}
Edit* MakeWebEdit(WebBackend& b, Control& parent, bool password, bool readOnly) {
    return b.Adopt(std::make_unique<WEdit>(b, parent, password, readOnly));
}
Label* MakeWebLabel(WebBackend& b, Control& parent, const Text& text) {
    return b.Adopt(std::make_unique<WLabel>(b, parent, text));
}
Button* MakeWebButton(WebBackend& b, Control& parent, const Text& caption) {
    return b.Adopt(std::make_unique<WButton>(b, parent, caption));
}
PaintBox* MakeWebPaintBox(WebBackend& b, Control& parent) {
    return b.Adopt(std::make_unique<WPaintBox>(b, parent));
}

} // namespace tk::web
