// The headless double: controls as in-memory records with the platform's
// notification order (position-changing, move, size; kill-focus, set-focus;
// change on every text change), plus the inspector that stands for the user.
#include "toolkit/headless/HeadlessBackend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace tk::headless {

namespace {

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

std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%#x", v);
    return buf;
}

} // namespace

// ---------------------------------------------------------------------------
// Metrics

std::int32_t EmPixels(const FontSpec& font) {
    if (font.height < 0)
        return -font.height;
    if (font.height > 0)
        return std::max<std::int32_t>(1, font.height * 4 / 5);
    return 11;
}

std::int32_t TextWidth(const FontSpec& font, const Text& text) {
    const std::int32_t em = EmPixels(font);
    const std::int32_t per = (em + 1) / 2 + ((font.style & fs::Bold) ? 1 : 0);
    return per * static_cast<std::int32_t>(text.size());
}

std::int32_t LineHeight(const FontSpec& font) {
    return EmPixels(font) * 4 / 3;
}

// ---------------------------------------------------------------------------
// Canvas

void RecordingCanvas::FillRect(const Rect& r, Color color) {
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    PaintOp op;
    op.what = PaintOp::What::Fill;
    op.rect = r;
    op.color = color;
    ops_.push_back(op);
}

void RecordingCanvas::SetStretchMode(int mode) {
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
    op.bitmap = &bitmap;
    ops_.push_back(op);
}

void RecordingCanvas::Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
    if (bitmap.Empty())
        return;
    PaintOp op;
    op.what = PaintOp::What::Draw;
    op.rect = {x, y, x + bitmap.Width(), y + bitmap.Height()};
    op.bitmap = &bitmap;
    ops_.push_back(op);
}

// ---------------------------------------------------------------------------
// Controls

namespace {

class HeadlessWindow;

// What every kind of the double shares.
template <class Iface> class HControl : public PlacedControl<Iface, HControl<Iface>> {
    using Base = PlacedControl<Iface, HControl<Iface>>;

  public:
    using Base::Notice;
    using Base::Relayout;

    HControl(HeadlessBackend& b, Control* parent) : Base(parent), b_(b) { this->tabStop_ = false; }

    Backend& Owner() const override { return b_; }

    Handle GetHandle() override {
        if (!this->alive_)
            return 0;
        if (!created_) {
            created_ = true;
            b_.Record(this, "CreateHandle");
        }
        return static_cast<Handle>(b_.IdOf(*this));
    }
    void CreateStep() override {
        if (!this->alive_)
            return;
        GetHandle();
        for (Control* c : this->children)
            if (c->GetKind() != Kind::Window)
                c->CreateStep();
    }
    void Destroy() override {
        if (!this->alive_)
            return;
        b_.Record(this, "Destroy");
        this->alive_ = false;
        visible_ = false;
        b_.Forget(this);
        this->DetachFromParent();
        this->Fire(this->onDestroy_);
        for (Control* c : this->children)
            c->Destroy();
    }
    bool Created() const { return created_; }

    // -- geometry
    void SetDock(Dock dock) override {
        if (!this->alive_ || dock == this->dock_)
            return;
        this->dock_ = dock;
        b_.Record(this, "SetDock " + std::to_string(static_cast<int>(dock)));
        RelayoutParent();
    }
    void BringToTop() override {
        if (!this->alive_)
            return;
        b_.Record(this, "BringToTop");
        this->RaiseAmongSiblings();
    }

    // -- look
    void SetColor(Color color) override {
        if (!this->alive_)
            return;
        this->color_ = color;
        b_.Record(this, "SetColor " + Hex(color));
    }
    void SetCtl3D(bool on) override {
        if (!this->alive_ || on == this->ctl3d_)
            return;
        this->ctl3d_ = on;
        b_.Record(this, std::string("SetCtl3D ") + (on ? "1" : "0"));
        if (on)
            this->exStyle_ |= wsx::ClientEdge;
        else
            this->exStyle_ &= ~wsx::ClientEdge;
    }
    void SetTransparent(bool on) override {
        if (!this->alive_)
            return;
        this->transparent_ = on;
        b_.Record(this, std::string("SetTransparent ") + (on ? "1" : "0"));
    }
    void SetCursor(std::uintptr_t id) override {
        if (!this->alive_)
            return;
        const bool known = id == 0 || (id >= cursor::Arrow && id <= cursor::Help);
        if (!known)
            return;
        this->cursor_ = id;
        b_.Record(this, "SetCursor " + std::to_string(id));
    }
    void SetStyle(std::uint32_t style) override {
        if (!this->alive_)
            return;
        this->style_ = style;
        this->tabStop_ = (style & ws::TabStop) != 0 && this->GetKind() != Kind::Window;
        b_.Record(this, "SetStyle " + Hex(style));
        StyleChanged();
    }
    void SetExStyle(std::uint32_t exStyle) override {
        if (!this->alive_)
            return;
        this->exStyle_ = exStyle;
        this->ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
        b_.Record(this, "SetExStyle " + Hex(exStyle));
    }
    void Invalidate() override {
        if (this->alive_)
            ++invalidations_;
    }
    int Invalidations() const { return invalidations_; }

    // -- font
    void CopyFontFrom(const Control& other) override {
        if (!this->alive_)
            return;
        this->font_ = other.Font();
        b_.Record(this, "CopyFontFrom " + std::to_string(b_.IdOf(other)));
        FontChanged();
    }
    void SetFontColor(Color color) override {
        if (!this->alive_)
            return;
        this->font_.color = color;
        b_.Record(this, "SetFontColor " + Hex(color));
    }
    void SetFontStyle(std::uint8_t style) override {
        if (!this->alive_)
            return;
        this->font_.style = style;
        b_.Record(this, "SetFontStyle " + std::to_string(style));
        FontChanged();
    }
    void SetFontName(const Text& name) override {
        if (!this->alive_)
            return;
        this->font_.name = name;
        b_.Record(this, "SetFontName " + name);
        FontChanged();
    }
    void SetFontHeight(std::int32_t height) override {
        if (!this->alive_)
            return;
        this->font_.height = height;
        b_.Record(this, "SetFontHeight " + std::to_string(height));
        FontChanged();
    }
    void SetFontCharset(std::uint8_t charset) override {
        if (!this->alive_)
            return;
        this->font_.charset = charset;
        b_.Record(this, "SetFontCharset " + std::to_string(charset));
    }

    // -- text
    void SetText(const Text& text) override {
        if (!this->alive_)
            return;
        text_ = text;
        b_.Record(this, "SetText " + text);
        TextChanged();
    }
    Text GetText() const override { return text_; }

    // -- state
    void SetVisible(bool visible) override {
        if (!this->alive_ || visible == visible_)
            return;
        visible_ = visible;
        b_.Record(this, std::string("SetVisible ") + (visible ? "1" : "0"));
        if (visible) {
            this->Fire(this->onShow_);
            Shown();
        } else {
            if (Contains(b_.FocusedControl()))
                b_.SetFocusTo(nullptr);
            this->Fire(this->onHide_);
        }
    }
    bool Visible() const override { return visible_; }
    void SetEnabled(bool enabled) override {
        if (!this->alive_ || enabled == this->enabled_)
            return;
        this->enabled_ = enabled;
        b_.Record(this, std::string("SetEnabled ") + (enabled ? "1" : "0"));
        if (!enabled && Contains(b_.FocusedControl()))
            b_.SetFocusTo(nullptr);
    }

    // -- focus
    void SetTabStop(bool on) override {
        if (!this->alive_)
            return;
        this->StoreTabStop(on);
        b_.Record(this, std::string("SetTabStop ") + (on ? "1" : "0"));
    }
    void SetFocus() override {
        if (this->alive_ && this->enabled_ && KindTakesFocus(this->GetKind()))
            b_.SetFocusTo(this);
    }
    bool Focused() const override { return this->alive_ && b_.FocusedControl() == this; }

    void CaptureMouse() override {
        if (this->alive_)
            b_.SetCapture(this);
    }
    void ReleaseMouse() override {
        if (b_.Captured() == this)
            b_.SetCapture(nullptr);
    }

    // -- messages
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (!this->alive_)
            return 0;
        Message m{id, wParam, lParam, nullptr};
        return Dispatch(m);
    }

    // Raw handler first, then the backend's own handling when not consumed.
    std::intptr_t Dispatch(Message& m) {
        std::intptr_t result = 0;
        if (!this->DispatchRaw(m, result))
            DefaultHandling(m, result);
        return result;
    }

    // -- inspector helpers
    bool Contains(const Control* c) const {
        for (; c; c = c->Parent())
            if (c == this)
                return true;
        return false;
    }
    void FireClick() { this->Fire(this->onClick_); }

    // The kinds' own reactions.
    virtual void DefaultHandling(Message&, std::intptr_t&) {}
    virtual void TextChanged() {}
    virtual void FontChanged() {}
    virtual void StyleChanged() {}
    virtual void Shown() {}
    // What the control does with a key nobody consumed.
    virtual void OwnKey(std::int32_t, char) {}

    // Records the move and size the handler let through, as the platform
    // reports them (move before size).
    void Move(Rect want, std::uint32_t flags) {
        if (!this->alive_)
            return;
        const auto p = this->TakePosition(this->AskPosChanging(want, flags));
        const Rect& nb = p.bounds;
        if (p.moved) {
            b_.Record(this, "Move " + std::to_string(nb.left) + "," + std::to_string(nb.top));
            Notice(wm::Move, 0, PackXY(nb.left, nb.top));
        }
        if (p.sized) {
            b_.Record(this, "Size " + std::to_string(p.width) + "x" + std::to_string(p.height));
            Notice(wm::Size, 0, PackXY(p.width, p.height));
            this->Fire(this->onResize_);
            Relayout();
        }
    }

  protected:
    void RelayoutParent() {
        if (auto* p = dynamic_cast<HControl<Window>*>(this->parent_))
            p->Relayout();
        else if (auto* q = dynamic_cast<HControl<PaintBox>*>(this->parent_))
            q->Relayout();
    }

    using Base::bounds_;
    HeadlessBackend& b_;
    Text text_;
    bool visible_ = true;
    bool created_ = false;
    int invalidations_ = 0;
};

class HeadlessWindow final : public HControl<Window>, public core::WindowMemory {
  public:
    HeadlessWindow(HeadlessBackend& b, Control* parent, const Text& title)
        : HControl<Window>(b, parent) {
        text_ = title;
        visible_ = false;
        style_ = ws::OverlappedWindow;
        bounds_ = {0, 0, 400, 300};
    }
    void SetIcon(const Pixels& icon) override {
        if (!alive_)
            return;
        icon_ = icon;
        b_.Record(this,
                  "SetIcon " + std::to_string(icon.width) + "x" + std::to_string(icon.height));
    }
    void SetAlpha(std::uint8_t alpha) override {
        if (!alive_)
            return;
        alpha_ = alpha;
        b_.Record(this, "SetAlpha " + std::to_string(alpha));
    }
    std::uint8_t Alpha() const override { return alpha_; }
    void EnableTabNavigation() override {
        if (!alive_)
            return;
        tabNav_ = true;
        b_.Record(this, "EnableTabNavigation");
    }
    bool TabNavigation() const override { return tabNav_; }
    bool IsModal() const override { return false; }
    void SetModalResult(std::int32_t result) override {
        b_.Record(this, "SetModalResult " + std::to_string(result));
    }
    void BeginUserMove() override { b_.Record(this, "BeginUserMove"); }

    void DefaultHandling(Message& m, std::intptr_t&) override {
        if (m.id == wm::Close)
            CloseNow();
    }
    void CloseNow() {
        closed_ = true;
        b_.Record(this, "Close");
        SetVisible(false);
        if (b_.MainWindow() == this)
            b_.MainWindowClosed();
    }
    void Shown() override {
        // The first focusable control gets the focus when nothing in the window has it.
        Notice(wm::Activate, wa::Active, 0);
        RestoreFocus();
    }
    void RestoreFocus() {
        if (Control* c = core::FocusOnActivate(*this, b_.FocusedControl()))
            b_.SetFocusTo(c);
    }

    Pixels icon_;
    std::uint8_t alpha_ = 255;
    bool tabNav_ = false;
    bool closed_ = false;
};

class HeadlessEdit final : public HControl<Edit> {
  public:
    HeadlessEdit(HeadlessBackend& b, Control& parent, bool password, bool readOnly)
        : HControl<Edit>(b, &parent), readOnly_(readOnly) {
        passwordChar_ = password ? '*' : 0;
        tabStop_ = true;
        style_ = ws::TabStop;
        ctl3d_ = true;
        exStyle_ = wsx::ClientEdge;
        color_ = sys::Window;
        bounds_ = {0, 0, 100, 22};
    }
    void SetTextAlign(TextAlign a) override {
        if (!alive_)
            return;
        align_ = a;
        b_.Record(this, "SetTextAlign " + std::to_string(static_cast<int>(a)));
    }
    TextAlign GetTextAlign() const override { return align_; }
    std::int32_t SelStart() const override { return selStart_; }
    std::int32_t SelLength() const override { return selEnd_ - selStart_; }
    void SetSelection(std::int32_t start, std::int32_t length) override {
        if (!alive_)
            return;
        const auto n = static_cast<std::int32_t>(text_.size());
        const std::int64_t end64 = static_cast<std::int64_t>(start) + std::max(0, length);
        selStart_ = std::clamp(start, 0, n);
        selEnd_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(end64, selStart_, n));
        b_.Record(this, "SetSelection " + std::to_string(selStart_) + "," +
                            std::to_string(selEnd_ - selStart_));
    }
    void SetMaxLength(std::int32_t length) override {
        if (!alive_)
            return;
        maxLength_ = std::max(0, length);
        b_.Record(this, "SetMaxLength " + std::to_string(maxLength_));
    }
    std::int32_t MaxLength() const override { return maxLength_; }
    void SetPasswordChar(char ch) override {
        if (!alive_)
            return;
        passwordChar_ = ch;
        b_.Record(this, "SetPasswordChar " + std::to_string(static_cast<unsigned char>(ch)));
    }
    char PasswordChar() const override { return passwordChar_; }
    void SetReadOnly(bool on) override {
        if (!alive_)
            return;
        readOnly_ = on;
        b_.Record(this, std::string("SetReadOnly ") + (on ? "1" : "0"));
    }
    bool ReadOnly() const override { return readOnly_; }
    void SetOnChange(Notify h) override { onChange_ = std::move(h); }

    void TextChanged() override {
        // Setting the text puts the caret at the start, as a native edit does.
        selStart_ = selEnd_ = 0;
        Fire(onChange_);
    }
    void OwnKey(std::int32_t, char ch) override {
        if (readOnly_ || ch == 0)
            return;
        const auto pos = static_cast<std::size_t>(selStart_);
        const auto len = static_cast<std::size_t>(selEnd_ - selStart_);
        if (ch == '\b') {
            if (len > 0)
                text_.erase(pos, len);
            else if (pos > 0) {
                text_.erase(pos - 1, 1);
                --selStart_;
            } else
                return;
        } else {
            if (static_cast<unsigned char>(ch) < 32)
                return;
            if (maxLength_ > 0 && static_cast<std::int32_t>(text_.size() - len) >= maxLength_)
                return;
            text_.replace(pos, len, 1, ch);
            ++selStart_;
        }
        selEnd_ = selStart_;
        b_.Record(this, "Typed " + text_);
        Fire(onChange_);
    }

  private:
    TextAlign align_ = TextAlign::Left;
    std::int32_t selStart_ = 0, selEnd_ = 0;
    std::int32_t maxLength_ = 0;
    char passwordChar_ = 0;
    bool readOnly_ = false;
    Notify onChange_;
};

class HeadlessLabel final : public HControl<Label> {
  public:
    HeadlessLabel(HeadlessBackend& b, Control& parent, const Text& text)
        : HControl<Label>(b, &parent) {
        text_ = text;
        bounds_ = {0, 0, 100, 22};
        color_ = parent.GetColor();
    }
    void SetTextAlign(TextAlign a) override {
        if (!alive_)
            return;
        align_ = a;
        b_.Record(this, "SetTextAlign " + std::to_string(static_cast<int>(a)));
    }
    TextAlign GetTextAlign() const override { return align_; }
    void SetAutoSize(bool on) override {
        if (!alive_)
            return;
        autoSize_ = on;
        b_.Record(this, std::string("SetAutoSize ") + (on ? "1" : "0"));
        Fit();
    }
    bool AutoSize() const override { return autoSize_; }
    void TextChanged() override { Fit(); }
    void FontChanged() override { Fit(); }

  private:
    void Fit() {
        if (!autoSize_)
            return;
        Text measured = text_;
        if ((font_.style & fs::Italic) && !measured.empty())
            measured += ' ';
        const std::int32_t w = text_.empty() ? 0 : TextWidth(font_, measured);
        const std::int32_t h = text_.empty() ? 0 : LineHeight(font_);
        const bool fitW = dock_ == Dock::Off || dock_ == Dock::Left || dock_ == Dock::Right;
        const bool fitH = dock_ == Dock::Off || dock_ == Dock::Top || dock_ == Dock::Bottom;
        SetSize(fitW ? w + 1 : 0, fitH ? h + 1 : 0);
    }
    TextAlign align_ = TextAlign::Left;
    bool autoSize_ = false;
};

class HeadlessButton final : public HControl<Button> {
  public:
    HeadlessButton(HeadlessBackend& b, Control& parent, const Text& caption)
        : HControl<Button>(b, &parent) {
        text_ = caption;
        tabStop_ = true;
        style_ = ws::TabStop;
        bounds_ = {0, 0, 64, 22};
        color_ = parent.GetColor();
    }
    void SetDefault(bool on) override {
        if (!alive_)
            return;
        b_.Record(this, std::string("SetDefault ") + (on ? "1" : "0"));
        if (on)
            style_ |= ws::DefPushButton;
        else
            style_ &= ~ws::DefPushButton;
        if (auto* w = core::WindowMemory::Of(parent_))
            w->SetDefaultButton(*this, on);
    }
    bool IsDefault() const override { return (style_ & ws::DefPushButton) != 0; }
    void OwnKey(std::int32_t key, char) override {
        if (key == vk::Space)
            FireClick();
    }
};

class HeadlessPaintBox final : public HControl<PaintBox> {
  public:
    HeadlessPaintBox(HeadlessBackend& b, Control& parent) : HControl<PaintBox>(b, &parent) {
        bounds_ = {0, 0, 64, 64};
        color_ = parent.GetColor();
    }
};

class HeadlessBitmap final : public Bitmap {
  public:
    void TakePixels(Pixels p) override {
        if (p.Empty() || p.bgra.size() != static_cast<std::size_t>(p.width) *
                                              static_cast<std::size_t>(p.height) * 4u) {
            pixels_ = {};
            return;
        }
        pixels_ = std::move(p);
    }
    void Clear() { pixels_ = {}; }
    bool Empty() const override { return pixels_.Empty(); }
    std::int32_t Width() const override { return pixels_.width; }
    std::int32_t Height() const override { return pixels_.height; }

  private:
    Pixels pixels_;
};

class HeadlessTimer final : public Timer {
  public:
    explicit HeadlessTimer(HeadlessBackend& b) : slot_(b.AddTimer()), b_(b) {}
    void Start(std::int32_t ms, bool repeat, std::function<void()> fn) override {
        slot_->interval = std::max(1, ms);
        slot_->due = b_.Now() + slot_->interval;
        slot_->repeat = repeat;
        slot_->fn = std::move(fn);
        slot_->active = true;
    }
    void Stop() override { slot_->active = false; }
    bool Active() const override { return slot_->active; }

  private:
    std::shared_ptr<HeadlessBackend::TimerSlot> slot_;
    HeadlessBackend& b_;
};

class HeadlessTip final : public TipWindow {
  public:
    explicit HeadlessTip(HeadlessBackend& b) : b_(b) {}
    void SetText(const Text& text) override { text_ = text; }
    Text GetText() const override { return text_; }
    void SetFont(const FontSpec& font) override { font_ = font; }
    void SetColors(Color text, Color back) override { textColor_ = text, back_ = back; }
    void SetMargin(std::int32_t pixels) override { margin_ = pixels; }
    void SetMaxWidth(std::int32_t pixels) override { maxWidth_ = pixels; }
    void ShowAt(std::int32_t x, std::int32_t y) override {
        x_ = x, y_ = y;
        visible_ = true;
        b_.Record("Tip ShowAt " + std::to_string(x) + "," + std::to_string(y) + " " + text_);
    }
    void Hide() override {
        if (visible_)
            b_.Record("Tip Hide");
        visible_ = false;
    }
    bool Visible() const override { return visible_; }
    Rect Bounds() const override {
        std::int32_t w = TextWidth(font_, text_) + 2 * margin_ + 6;
        if (maxWidth_ > 0)
            w = std::min(w, maxWidth_);
        return {x_, y_, x_ + w, y_ + LineHeight(font_) + 2 * margin_ + 4};
    }

  private:
    HeadlessBackend& b_;
    Text text_;
    FontSpec font_;
    Color textColor_ = sys::InfoText, back_ = sys::InfoBk;
    std::int32_t margin_ = 0, maxWidth_ = -1, x_ = 0, y_ = 0;
    bool visible_ = false;
};

class HeadlessApp final : public Application {
  public:
    explicit HeadlessApp(HeadlessBackend& b) : b_(b) {}
    void SetTitle(const Text& title) override {
        title_ = title;
        b_.Record("App SetTitle " + title);
    }
    Text Title() const override { return title_; }
    void SetIcon(const Pixels& icon) override {
        b_.Record("App SetIcon " + std::to_string(icon.width) + "x" + std::to_string(icon.height));
    }
    void SetVisible(bool visible) override {
        visible_ = visible;
        b_.Record(std::string("App SetVisible ") + (visible ? "1" : "0"));
    }
    bool Visible() const override { return visible_; }
    void SetBounds(const Rect& r) override { bounds_ = r; }
    Rect Bounds() const override { return bounds_; }
    void SetExStyle(std::uint32_t exStyle) override {
        exStyle_ = exStyle;
        b_.Record("App SetExStyle " + Hex(exStyle));
    }
    std::uint32_t ExStyle() const override { return exStyle_; }
    void SetOnShutdownQuery(std::function<bool()> h) override { onShutdown_ = std::move(h); }
    void SetIdleHook(std::function<void()> h) override { idle_ = std::move(h); }
    void Run() override {
        if (!terminated_)
            b_.RunLoop();
    }
    void Quit() override { b_.QuitLoop(); }
    void Terminate() override {
        terminated_ = true;
        b_.QuitLoop();
        b_.Record("App Terminate");
        for (Control* c : b_.AllControls())
            if (c->GetKind() == Kind::Window && !c->Parent())
                c->Destroy();
    }
    bool QueryShutdown() { return onShutdown_ ? onShutdown_() : true; }
    void Idle() {
        if (idle_)
            idle_();
    }

  private:
    HeadlessBackend& b_;
    Text title_;
    bool visible_ = false;
    Rect bounds_;
    std::uint32_t exStyle_ = 0;
    std::function<bool()> onShutdown_;
    std::function<void()> idle_;
    bool terminated_ = false;
};

// Reaches the shared HControl part of any control of the double.
struct Any {
    Control& c;
    template <class F> void Visit(F&& f) {
        switch (c.GetKind()) {
        case Kind::Window:
            f(static_cast<HeadlessWindow&>(c));
            break;
        case Kind::Edit:
            f(static_cast<HeadlessEdit&>(c));
            break;
        case Kind::Label:
            f(static_cast<HeadlessLabel&>(c));
            break;
        case Kind::Button:
            f(static_cast<HeadlessButton&>(c));
            break;
        case Kind::PaintBox:
            f(static_cast<HeadlessPaintBox&>(c));
            break;
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Backend

HeadlessBackend& HeadlessBackend::Get() {
    static HeadlessBackend backend;
    return backend;
}

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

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

Application& HeadlessBackend::App() {
    if (!app_) {
        app_ = std::make_unique<HeadlessApp>(*this);
        Record("App Create");
    }
    return *app_;
}

template <class T> T* HeadlessBackend::Adopt(std::unique_ptr<T> c) {
    T* raw = c.get();
    controls_.push_back(std::move(c));
    Record(raw, "Create");
    return raw;
}

Window* HeadlessBackend::NewWindow(Control* parent, const Text& title) {
    if (parent && !parent->Alive())
        throw std::invalid_argument("NewWindow: the parent was destroyed");
    auto* w = Adopt(std::make_unique<HeadlessWindow>(*this, parent, title));
    if (!mainWindow_)
        mainWindow_ = w;
    return w;
}

Edit* HeadlessBackend::NewEdit(Control& parent, bool password, bool readOnly) {
    if (!parent.Alive())
        throw std::invalid_argument("NewEdit: the parent was destroyed");
    return Adopt(std::make_unique<HeadlessEdit>(*this, parent, password, readOnly));
}

Label* HeadlessBackend::NewLabel(Control& parent, const Text& text) {
    if (!parent.Alive())
        throw std::invalid_argument("NewLabel: the parent was destroyed");
    return Adopt(std::make_unique<HeadlessLabel>(*this, parent, text));
}

Button* HeadlessBackend::NewButton(Control& parent, const Text& caption) {
    if (!parent.Alive())
        throw std::invalid_argument("NewButton: the parent was destroyed");
    return Adopt(std::make_unique<HeadlessButton>(*this, parent, caption));
}

PaintBox* HeadlessBackend::NewPaintBox(Control& parent) {
    if (!parent.Alive())
        throw std::invalid_argument("NewPaintBox: the parent was destroyed");
    return Adopt(std::make_unique<HeadlessPaintBox>(*this, parent));
}

std::unique_ptr<Bitmap> HeadlessBackend::NewBitmap() {
    return std::make_unique<HeadlessBitmap>();
}
std::unique_ptr<Timer> HeadlessBackend::NewTimer() {
    return std::make_unique<HeadlessTimer>(*this);
}
std::unique_ptr<TipWindow> HeadlessBackend::NewTipWindow() {
    return std::make_unique<HeadlessTip>(*this);
}

void HeadlessBackend::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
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
        if (registered_[i] == name)
            return wm::RegisteredFirst + static_cast<std::uint32_t>(i);
    registered_.emplace_back(name);
    return wm::RegisteredFirst + static_cast<std::uint32_t>(registered_.size() - 1);
}

Control* HeadlessBackend::FromHandle(Handle h) const {
    if (h == 0 || h > controls_.size())
        return nullptr;
    Control* c = controls_[h - 1].get();
    return c->Alive() ? c : nullptr;
}

void HeadlessBackend::PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    if (Control* c = FromHandle(window))
        Post(*c, id, wParam, lParam);
}

void HeadlessBackend::Post(Control& c, std::uint32_t id, std::uintptr_t wParam,
                           std::intptr_t lParam) {
    posted_.push_back({&c, id, wParam, lParam});
    Record(&c, "Post " + Hex(id));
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

void HeadlessBackend::Deliver(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        if (onException_) {
            onException_(std::current_exception());
        } else if (running_) {
            if (!pending_)
                pending_ = std::current_exception();
            quit_ = true;
        } else {
            throw;
        }
    }
}

void HeadlessBackend::SetFocusTo(Control* c) {
    if (c == focused_)
        return;
    Control* old = focused_;
    focused_ = c;
    if (old && old->Alive()) {
        Record(old, "KillFocus");
        Any{*old}.Visit([&](auto& h) {
            h.Notice(wm::KillFocus, c ? static_cast<std::uintptr_t>(IdOf(*c)) : 0, 0);
        });
    }
    if (c && focused_ == c) {
        Record(c, "SetFocus");
        if (auto* w = core::WindowMemory::Of(c))
            w->FocusEntered(*c);
        Any{*c}.Visit([&](auto& h) {
            h.Notice(wm::SetFocus, old ? static_cast<std::uintptr_t>(IdOf(*old)) : 0, 0);
        });
    }
}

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
    quit_ = true;
}

std::shared_ptr<HeadlessBackend::TimerSlot> HeadlessBackend::AddTimer() {
    auto slot = std::make_shared<TimerSlot>();
    timers_.push_back(slot);
    return slot;
}

void HeadlessBackend::RunLoop() {
    running_ = true;
    quit_ = false;
    while (!quit_) {
        if (!posted_.empty()) {
            Posted p = posted_.front();
            posted_.pop_front();
            Deliver([&] { p.target->Send(p.id, p.wParam, p.lParam); });
        } else if (!actions_.empty()) {
            auto action = std::move(actions_.front());
            actions_.pop_front();
            Deliver(action);
        } else {
            break;
        }
        if (auto* app = dynamic_cast<HeadlessApp*>(app_.get()))
            Deliver([&] { app->Idle(); });
    }
    running_ = false;
    if (pending_) {
        auto e = pending_;
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

// ---------------------------------------------------------------------------
// Inspector

void HeadlessBackend::Click(Control& c) {
    Deliver([&] {
        if (c.Alive() && c.Enabled())
            Any{c}.Visit([](auto& h) { h.FireClick(); });
    });
}

void HeadlessBackend::DeliverMouse(Control& c, const MouseData& m, MouseEvent which) {
    Deliver([&] {
        if (!c.Alive())
            return;
        MouseHandler h; // a copy: the handler may replace itself
        Any{c}.Visit([&](auto& ctl) {
            switch (which) {
            case MouseEvent::Down:
                h = ctl.OnMouseDown();
                break;
            case MouseEvent::Up:
                h = ctl.OnMouseUp();
                break;
            case MouseEvent::Move:
                h = ctl.OnMouseMove();
                break;
            case MouseEvent::Wheel:
                h = ctl.OnMouseWheel();
                break;
            case MouseEvent::DblClick:
                h = ctl.OnMouseDblClick();
                break;
            }
        });
        if (h)
            h(c, m);
    });
}
void HeadlessBackend::MouseDown(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Down);
}
void HeadlessBackend::MouseUp(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Up);
}
void HeadlessBackend::MouseMove(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Move);
}
void HeadlessBackend::MouseWheel(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Wheel);
}
void HeadlessBackend::DblClick(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::DblClick);
}
void HeadlessBackend::MouseEnter(Control& c) {
    Deliver([&] {
        if (c.Alive() && c.OnMouseEnter())
            Notify(c.OnMouseEnter())(c);
    });
}
void HeadlessBackend::MouseLeave(Control& c) {
    Deliver([&] {
        if (c.Alive() && c.OnMouseLeave())
            Notify(c.OnMouseLeave())(c);
    });
}

void HeadlessBackend::PressKey(Control& target, std::int32_t key, char ch, std::uint32_t shift) {
    Deliver([&] {
        if (!target.Alive())
            return;
        if (target.GetKind() != Kind::Window && !target.Focused() && target.Enabled() &&
            KindTakesFocus(target.GetKind()))
            SetFocusTo(&target);
        const core::KeyRoute r =
            core::RouteKey(target, key, ch, shift, [this](const core::WindowKey& wk) {
                if (wk.action == core::WindowKey::Action::Close)
                    RequestClose(*wk.window);
                else
                    Any{*wk.button}.Visit([](auto& h) { h.FireClick(); });
            });
        if (r.own)
            Any{target}.Visit([&](auto& h) { h.OwnKey(r.key, r.ch); });
    });
}

void HeadlessBackend::KeyUp(Control& target, std::int32_t key, std::uint32_t shift) {
    Deliver([&] {
        std::int32_t k = key;
        if (target.Alive() && target.OnKeyUp())
            KeyHandler(target.OnKeyUp())(target, k, shift);
    });
}

void HeadlessBackend::Type(Control& target, const Text& text) {
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        std::int32_t key = 0;
        if (u < 128 && std::isalpha(u))
            key = std::toupper(u);
        else if (u < 128 && std::isdigit(u))
            key = u;
        else if (ch == ' ')
            key = vk::Space;
        else if (ch == '\b')
            key = vk::Back;
        else if (ch == ',')
            key = 188;
        else if (ch == '-')
            key = 189;
        else if (ch == '.')
            key = 190;
        else
            key = vk::Packet; // no key of its own on a Latin keyboard
        PressKey(target, key, ch, 0);
    }
}

bool HeadlessBackend::RequestClose(Window& w) {
    bool closed = false;
    Deliver([&] {
        if (!w.Alive())
            return;
        auto& hw = static_cast<HeadlessWindow&>(w);
        hw.closed_ = false;
        hw.Send(wm::Close, 0, 0);
        closed = hw.closed_;
    });
    return closed;
}

void HeadlessBackend::Activate(Window& w, bool active) {
    Deliver([&] {
        if (!w.Alive())
            return;
        auto& hw = static_cast<HeadlessWindow&>(w);
        hw.Notice(wm::Activate, active ? wa::Active : wa::Inactive, 0);
        if (active)
            hw.RestoreFocus();
        else if (hw.Contains(focused_))
            SetFocusTo(nullptr);
    });
}

std::vector<PaintOp> HeadlessBackend::Paint(Control& c) {
    RecordingCanvas canvas(c.ClientWidth(), c.ClientHeight());
    Deliver([&] {
        if (!c.Alive())
            return;
        const Rect all{0, 0, c.ClientWidth(), c.ClientHeight()};
        PaintHandler paint; // a copy: the handler may replace itself
        auto readPaint = [&] { Any{c}.Visit([&](auto& h) { paint = h.OnPaint(); }); };
        readPaint();
        if (c.GetKind() != Kind::PaintBox) {
            bool erased = false;
            Any{c}.Visit([&](auto& h) {
                Message m{wm::EraseBkgnd, 0, 0, nullptr};
                std::intptr_t r = 0;
                erased = h.OnMessage() && MessageHandler(h.OnMessage())(h, m, r);
            });
            if (!erased && !c.Transparent())
                canvas.FillRect(all, c.GetColor());
            readPaint(); // the erase handler may have set it
        } else if (!paint) {
            canvas.FillRect(all, c.GetColor());
        }
        if (paint)
            paint(c, canvas);
    });
    return canvas.Ops();
}

void HeadlessBackend::AdvanceTime(std::int32_t ms) {
    const std::int64_t target = now_ + std::max(0, ms);
    for (;;) {
        std::shared_ptr<TimerSlot> next;
        for (auto& weak : timers_)
            if (auto t = weak.lock();
                t && t->active && t->due <= target && (!next || t->due < next->due))
                next = t;
        if (!next)
            break;
        now_ = next->due;
        if (next->repeat)
            next->due += next->interval;
        else
            next->active = false;
        auto fn = next->fn;
        Deliver([&] {
            if (fn)
                fn();
        });
    }
    now_ = target;
    std::erase_if(timers_, [](auto& w) { return w.expired(); });
}

} // namespace tk::headless

tk::Backend& tk::CreateBackend() {
    return tk::headless::HeadlessBackend::Get();
}
