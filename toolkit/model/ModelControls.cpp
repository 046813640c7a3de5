// The kinds of control: the window's close and activation, the edit box's
// text and editing rules, the label's fitting, the button's default state,
// the paint box. The default sizes are the ones every platform shows.
#include "toolkit/model/ModelKinds.h"

namespace tk::model {

// ---------------------------------------------------------------------------
// Window

MWindow::MWindow(ModelBackend& b, Control* parent, const Text& title)
    : MControl<Window>(b, parent) {
    text_ = title;
    visible_ = false;
    style_ = ws::OverlappedWindow;
    bounds_ = {0, 0, 400, 300};
}

void MWindow::SetIcon(const Pixels& icon) {
    if (!alive_)
        return;
    icon_ = icon;
    Apply(peer::aspect::Icon);
}

void MWindow::CloseRequested() {
    Run([&] {
        closed_ = false;
        Send(wm::Close, 0, 0);
    });
}

void MWindow::DefaultHandling(Message& m, std::intptr_t&) {
    if (m.id != wm::Close)
        return;
    closed_ = true;
    SetVisible(false);
    if (b_.MainWindow() == this)
        b_.QuitLoop();
}

void MWindow::SetVisible(bool visible) {
    // The platform may report the activation while it shows the window; the
    // model activates it itself after OnShow, as the other platforms do.
    struct Showing {
        bool& flag;
        ~Showing() { flag = false; }
    } showing{showing_};
    showing_ = visible;
    MControl<Window>::SetVisible(visible);
    if (!visible)
        active_ = false;
}

void MWindow::Shown() {
    // Showing activates; the first focusable control gets the focus when
    // nothing in the window has it.
    showing_ = false;
    if (!active_) {
        active_ = true;
        Notice(wm::Activate, wa::Active, 0);
    }
    RestoreFocus();
}

void MWindow::Activation(bool active, bool byClick) {
    // The model activates a window it shows itself; the platform's report
    // of the same activation changes nothing.
    if (active == active_ || (active && showing_))
        return;
    active_ = active;
    Notice(wm::Activate, active ? (byClick ? wa::ClickActive : wa::Active) : wa::Inactive, 0);
    if (active)
        RestoreFocus();
    else if (Contains(b_.FocusedControl()))
        b_.SetFocusTo(nullptr);
}

void MWindow::RestoreFocus() {
    if (Control* c = core::FocusOnActivate(*this, b_.FocusedControl()))
        b_.SetFocusTo(c);
}

void MWindow::FillKind(peer::State& s) const {
    s.icon = icon_;
    s.alpha = alpha_;
}

namespace {

// ---------------------------------------------------------------------------
// Edit box. The native widget keeps the typed text and the selection; the
// model keeps what it set and the rules a platform's widget may lack.

class MEdit final : public MControl<Edit> {
  public:
    MEdit(ModelBackend& b, Control& parent, bool password, bool readOnly)
        : MControl<Edit>(b, &parent), passwordChar_(password ? '*' : 0), readOnly_(readOnly) {
        tabStop_ = true;
        style_ = ws::TabStop;
        ctl3d_ = true;
        exStyle_ = wsx::ClientEdge;
        color_ = sys::Window;
        bounds_ = {0, 0, 100, 22};
    }
    void SetTextAlign(TextAlign a) override { Set(align_, a, peer::aspect::EditFlags); }
    TextAlign GetTextAlign() const override { return align_; }
    Text GetText() const override { return alive_ ? peer_->ReadText() : text_; }
    std::int32_t SelStart() const override { return Sel().first; }
    std::int32_t SelLength() const override {
        const auto s = Sel();
        return s.second - s.first;
    }
    void SetSelection(std::int32_t start, std::int32_t length) override {
        if (!alive_)
            return;
        const auto n = static_cast<std::int32_t>(peer_->ReadText().size());
        const std::int64_t end64 = static_cast<std::int64_t>(start) + std::max(0, length);
        const std::int32_t s = std::clamp(start, 0, n);
        b_.Native([&] {
            peer_->SetSelection(s,
                                static_cast<std::int32_t>(std::clamp<std::int64_t>(end64, s, n)));
        });
    }
    void SetMaxLength(std::int32_t length) override {
        Set(maxLength_, std::max(0, length), peer::aspect::EditFlags);
    }
    std::int32_t MaxLength() const override { return maxLength_; }
    void SetPasswordChar(char ch) override { Set(passwordChar_, ch, peer::aspect::EditFlags); }
    char PasswordChar() const override { return passwordChar_; }
    void SetReadOnly(bool on) override { Set(readOnly_, on, peer::aspect::EditFlags); }
    bool ReadOnly() const override { return readOnly_; }
    void SetOnChange(Notify h) noexcept override { onChange_ = std::move(h); }

  protected:
    // SetText: the peer showed the text with the caret at the start.
    void TextChanged() override { Fire(onChange_); }
    void Edited() override { Fire(onChange_); }
    void Departing() override { text_ = peer_->ReadText(); }
    void FillKind(peer::State& s) const override {
        s.align = align_;
        s.passwordChar = passwordChar_;
        s.readOnly = readOnly_;
        s.maxLength = maxLength_;
    }

    // The rules a native edit without its own: a full box drops a printable
    // character, a character the handler replaced is typed by the model.
    peer::KeyLeft OwnKey(const core::KeyRoute& r) override {
        const peer::KeyLeft native{true, r.key, r.ch, r.charReplaced};
        if (b_.Platform().Caps().nativeEditRules || static_cast<unsigned char>(r.ch) < 32)
            return native;
        if (readOnly_ || Room() <= 0)
            return {};
        if (!r.charReplaced)
            return native;
        b_.Native([&] { peer_->ReplaceSelection(Text(1, r.ch)); });
        Fire(onChange_);
        return {};
    }
    // A paste is cut to what the limit leaves.
    void PastedText(const Text& text) override {
        if (readOnly_ || b_.Platform().Caps().nativeEditRules)
            return;
        Text cut = text;
        if (maxLength_ > 0)
            cut.resize(static_cast<std::size_t>(
                std::clamp<std::int32_t>(Room(), 0, static_cast<std::int32_t>(cut.size()))));
        if (cut.empty())
            return;
        b_.Native([&] { peer_->ReplaceSelection(cut); });
        Fire(onChange_);
    }

  private:
    std::pair<std::int32_t, std::int32_t> Sel() const {
        std::int32_t s = 0, e = 0;
        if (alive_)
            peer_->Selection(s, e);
        return {s, e};
    }
    // Characters the limit still lets in, the selection counting as free.
    std::int32_t Room() const {
        if (maxLength_ <= 0)
            return 1 << 30;
        const auto n = static_cast<std::int32_t>(peer_->ReadText().size());
        return maxLength_ - (n - SelLength());
    }

    TextAlign align_ = TextAlign::Left;
    char passwordChar_ = 0;
    bool readOnly_ = false;
    std::int32_t maxLength_ = 0;
    Notify onChange_;
};

// ---------------------------------------------------------------------------
// Label

class MLabel final : public MControl<Label> {
  public:
    MLabel(ModelBackend& b, Control& parent, const Text& text) : MControl<Label>(b, &parent) {
        text_ = text;
        bounds_ = {0, 0, 64, 22};
        color_ = parent.GetColor();
    }
    void SetTextAlign(TextAlign a) override {
        if (!alive_ || (a == align_ && wordWrap_))
            return;
        // Setting the alignment drops the no-word-wrap style: long texts now wrap.
        align_ = a;
        wordWrap_ = true;
        Apply(peer::aspect::EditFlags);
    }
    TextAlign GetTextAlign() const override { return align_; }
    void SetAutoSize(bool on) override {
        if (!alive_)
            return;
        autoSize_ = on;
        Fit();
    }
    bool AutoSize() const override { return autoSize_; }

  protected:
    void TextChanged() override { Fit(); }
    void FontChanged() override { Fit(); }
    void FillKind(peer::State& s) const override {
        s.align = align_;
        s.autoSize = autoSize_;
        s.wordWrap = wordWrap_;
    }

  private:
    void Fit() {
        if (!autoSize_)
            return;
        const core::LabelFit fit = core::FitLabel(
            text_, font_, dock_, [this](const Text& t, std::int32_t& w, std::int32_t& h) {
                b_.Platform().MeasureText(font_, t, w, h);
            });
        SetSize(fit.width, fit.height);
    }
    TextAlign align_ = TextAlign::Left;
    bool autoSize_ = false;
    bool wordWrap_ = false;
};

// ---------------------------------------------------------------------------
// Button

class MButton final : public MControl<Button> {
  public:
    MButton(ModelBackend& b, Control& parent, const Text& caption) : MControl<Button>(b, &parent) {
        text_ = caption;
        tabStop_ = true;
        style_ = ws::TabStop;
        bounds_ = {0, 0, 64, 22};
        color_ = parent.GetColor();
    }
    void SetDefault(bool on) override {
        if (!alive_)
            return;
        style_ = on ? style_ | ws::DefPushButton : style_ & ~ws::DefPushButton;
        Apply(peer::aspect::Default);
        if (auto* w = core::WindowMemory::Of(parent_))
            w->SetDefaultButton(*this, on);
    }
    bool IsDefault() const override { return (style_ & ws::DefPushButton) != 0; }

  protected:
    // Space clicks a focused button here, for every platform alike.
    bool ClaimsKey(std::int32_t key) const override { return key == vk::Space; }
    peer::KeyLeft OwnKey(const core::KeyRoute& r) override {
        if (r.key != vk::Space)
            return MControl<Button>::OwnKey(r);
        FireClick();
        return {};
    }
    void FillKind(peer::State& s) const override { s.isDefault = IsDefault(); }
};

// ---------------------------------------------------------------------------
// Paint box

class MPaintBox final : public MControl<PaintBox> {
  public:
    MPaintBox(ModelBackend& b, Control& parent) : MControl<PaintBox>(b, &parent) {
        bounds_ = {0, 0, 64, 64};
        color_ = parent.GetColor();
    }
};

} // namespace

std::unique_ptr<Edit> MakeEdit(ModelBackend& b, Control& parent, bool password, bool readOnly) {
    return std::make_unique<MEdit>(b, parent, password, readOnly);
}
std::unique_ptr<Label> MakeLabel(ModelBackend& b, Control& parent, const Text& text) {
    return std::make_unique<MLabel>(b, parent, text);
}
std::unique_ptr<Button> MakeButton(ModelBackend& b, Control& parent, const Text& caption) {
    return std::make_unique<MButton>(b, parent, caption);
}
std::unique_ptr<PaintBox> MakePaintBox(ModelBackend& b, Control& parent) {
    return std::make_unique<MPaintBox>(b, parent);
}

} // namespace tk::model
