// The recording platform's peers, tip, bitmap, canvas, clock and metrics.
#include "toolkit/headless/RecordingPlatform.h"

#include "toolkit/Toolkit.h"

#include <algorithm>
#include <cstdio>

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

std::string Flag(bool on) {
    return on ? "1" : "0";
}

std::string Size(std::int32_t w, std::int32_t h) {
    return std::to_string(w) + "x" + std::to_string(h);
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
    ops_.push_back({PaintOp::What::Fill, r, color, 0, nullptr});
}

void RecordingCanvas::SetStretchMode(int mode) {
    CanvasBase::SetStretchMode(mode);
    ops_.push_back({PaintOp::What::StretchMode, {}, 0, mode, nullptr});
}

void RecordingCanvas::StretchDraw(const Bitmap& bitmap, const Rect& r) {
    if (!bitmap.Empty())
        ops_.push_back({PaintOp::What::Stretch, r, 0, StretchMode(), &bitmap});
}

void RecordingCanvas::Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
    if (!bitmap.Empty())
        ops_.push_back(
            {PaintOp::What::Draw, {x, y, x + bitmap.Width(), y + bitmap.Height()}, 0, 0, &bitmap});
}

// ---------------------------------------------------------------------------
// Peers

RecordingPeer::RecordingPeer(RecordingPlatform& p, const peer::PeerInit& init)
    : p_(p), init_(init), text_(init.state->text) {
    Record("Create");
}

void RecordingPeer::Record(const std::string& what) {
    p_.Record(KindName(init_.kind) + "#" + std::to_string(init_.id) + " " + what);
}

Handle RecordingPeer::NativeHandle() const {
    return p_.NativeHandles() && p_.Realized(init_.id) ? 0x10000u + init_.id : 0;
}

Rect RecordingPeer::FrameInsets() const {
    return init_.kind == Kind::Window ? p_.WindowFrame() : Rect{};
}

void RecordingPeer::Realize() {
    p_.MarkRealized(init_.id);
    Record("CreateHandle");
}

void RecordingPeer::Apply(std::uint32_t aspects) {
    namespace a = peer::aspect;
    const peer::State& s = S();
    if (aspects & a::Place)
        Record("SetBounds " + std::to_string(s.bounds.left) + "," + std::to_string(s.bounds.top) +
               " " + Size(s.bounds.Width(), s.bounds.Height()));
    if (aspects & a::Text) {
        if (s.kind == Kind::Edit) { // a native edit puts the caret at the start
            text_ = s.text;
            selStart_ = selEnd_ = 0;
        }
        Record("SetText " + s.text);
    }
    if (aspects & a::Font)
        Record("SetFont " + s.font.name + "," + std::to_string(s.font.height) + "," +
               std::to_string(s.font.style) + "," + std::to_string(s.font.charset));
    if (aspects & a::Colors)
        Record("SetColors " + Hex(s.back) + " " + Hex(s.font.color) + " " + Flag(s.transparent));
    if (aspects & a::Edge)
        Record("SetEdge " + Hex(s.style) + " " + Hex(s.exStyle));
    if (aspects & a::Visible) {
        Record("SetVisible " + Flag(s.visible));
        if (s.visible && s.kind == Kind::Window && p_.ActivatesOnShow())
            Events().Activated(true, false);
    }
    if (aspects & a::Enabled)
        Record("SetEnabled " + Flag(s.enabled));
    if (aspects & a::Cursor)
        Record("SetCursor " + std::to_string(s.cursor));
    if (aspects & a::EditFlags)
        Record("SetEditFlags " + std::to_string(static_cast<int>(s.align)) + " " +
               std::to_string(static_cast<unsigned char>(s.passwordChar)) + " " + Flag(s.readOnly) +
               " " + std::to_string(s.maxLength));
    if (aspects & a::Default)
        Record("SetDefault " + Flag(s.isDefault));
    if (aspects & a::Icon)
        Record("SetIcon " + Size(s.icon.width, s.icon.height));
    if (aspects & a::Alpha)
        Record("SetAlpha " + std::to_string(s.alpha));
    p_.Applied(init_.id, aspects);
}

void RecordingPeer::Destroy() {
    Record("Destroy");
}

void RecordingPeer::Raise() {
    Record("BringToTop");
}

void RecordingPeer::Focus() {
    Record("SetFocus");
}

void RecordingPeer::Capture(bool on) {
    Record("Capture " + Flag(on));
}

void RecordingPeer::BeginUserMove() {
    Record("BeginUserMove");
}

void RecordingPeer::SetSelection(std::int32_t start, std::int32_t end) {
    const auto n = static_cast<std::int32_t>(text_.size());
    selStart_ = std::clamp(start, 0, n);
    selEnd_ = std::clamp(end, selStart_, n);
    Record("SetSelection " + std::to_string(selStart_) + "," + std::to_string(selEnd_ - selStart_));
}

void RecordingPeer::ReplaceSelection(const Text& text) {
    text_.replace(static_cast<std::size_t>(selStart_),
                  static_cast<std::size_t>(selEnd_ - selStart_), text);
    selStart_ = selEnd_ = selStart_ + static_cast<std::int32_t>(text.size());
    Record("ReplaceSelection " + text);
}

void RecordingPeer::NativeKey(std::int32_t key, char ch) {
    if (init_.kind != Kind::Edit || S().readOnly)
        return;
    const auto pos = static_cast<std::size_t>(selStart_);
    const auto len = static_cast<std::size_t>(selEnd_ - selStart_);
    if (ch == '\b' || (ch == 0 && key == vk::Delete)) {
        if (len > 0) {
            text_.erase(pos, len);
        } else if (ch == '\b' && pos > 0) {
            text_.erase(pos - 1, 1);
            --selStart_;
        } else if (ch == 0 && pos < text_.size()) {
            text_.erase(pos, 1);
        } else {
            return;
        }
    } else if (static_cast<unsigned char>(ch) >= 32) {
        text_.replace(pos, len, 1, ch);
        ++selStart_;
    } else {
        return;
    }
    selEnd_ = selStart_;
    Record("Typed " + text_);
    Events().TextEdited();
}

namespace {

class RecordingTip final : public peer::TipPeer {
  public:
    explicit RecordingTip(RecordingPlatform& p) : p_(p) {}
    void Show(const Rect& bounds, const std::vector<Text>& lines, const FontSpec&, Color, Color,
              std::int32_t) override {
        Text all;
        for (const Text& line : lines)
            all += (all.empty() ? "" : " ") + line;
        p_.Record("Tip ShowAt " + std::to_string(bounds.left) + "," + std::to_string(bounds.top) +
                  " " + all);
    }
    void Hide() override { p_.Record("Tip Hide"); }

  private:
    RecordingPlatform& p_;
};

class RecordingBitmap final : public Bitmap {
  public:
    void TakePixels(Pixels p) override {
        const auto want = static_cast<std::size_t>(std::max(0, p.width)) *
                          static_cast<std::size_t>(std::max(0, p.height)) * 4u;
        pixels_ = p.Empty() || p.bgra.size() != want ? Pixels{} : std::move(p);
    }
    bool Empty() const override { return pixels_.Empty(); }
    std::int32_t Width() const override { return pixels_.width; }
    std::int32_t Height() const override { return pixels_.height; }

  private:
    Pixels pixels_;
};

} // namespace

// ---------------------------------------------------------------------------
// Platform

std::unique_ptr<peer::ControlPeer> RecordingPlatform::NewPeer(const peer::PeerInit& init) {
    return std::make_unique<RecordingPeer>(*this, init);
}

std::unique_ptr<peer::TipPeer> RecordingPlatform::NewTip() {
    return std::make_unique<RecordingTip>(*this);
}

std::unique_ptr<Bitmap> RecordingPlatform::NewBitmap() {
    return std::make_unique<RecordingBitmap>();
}

void RecordingPlatform::Pump(bool) {
    if (actions_.empty()) {
        CreateBackend().App().Quit();
        return;
    }
    auto action = std::move(actions_.front());
    actions_.pop_front();
    action();
}

std::uintptr_t RecordingPlatform::StartTimer(std::int32_t ms, std::function<void()> due) {
    timers_.push_back({nextTimer_, now_ + std::max(0, ms), std::move(due)});
    return nextTimer_++;
}

void RecordingPlatform::StopTimer(std::uintptr_t timer) {
    std::erase_if(timers_, [timer](const TimerSlot& t) { return t.id == timer; });
}

void RecordingPlatform::AdvanceTime(std::int32_t ms) {
    const std::int64_t target = now_ + std::max(0, ms);
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->due <= target && (next == timers_.end() || it->due < next->due))
                next = it;
        if (next == timers_.end())
            break;
        now_ = next->due;
        auto fn = std::move(next->fn);
        timers_.erase(next);
        fn();
    }
    now_ = target;
}

void RecordingPlatform::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    MessageBoxRecord r{text, caption.empty() ? Text("Error") : caption, icon};
    boxes_.push_back(r);
    Record("MessageBox " + r.caption + ": " + text);
    if (onBox_)
        onBox_(r);
}

std::int32_t RecordingPlatform::ScreenDpiY() {
    ++dpiQueries_;
    return dpi_;
}

void RecordingPlatform::MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                                    std::int32_t& h) const {
    w = TextWidth(font, text);
    h = LineHeight(font);
}

void RecordingPlatform::SetAppIcon(const Pixels& icon) {
    Record("App SetIcon " + Size(icon.width, icon.height));
}

void RecordingPlatform::Reset() {
    caps_ = {};
    activatesOnShow_ = false;
    nativeHandles_ = false;
    windowFrame_ = {};
    onApply_ = nullptr;
    log_.clear();
    realized_.clear();
    boxes_.clear();
    onBox_ = nullptr;
    actions_.clear();
    timers_.clear();
    now_ = 0;
    dpi_ = 96;
    dpiQueries_ = 0;
    pointerX_ = pointerY_ = 0;
}

} // namespace tk::headless

tk::peer::Platform& tk::peer::CreatePlatform() {
    static tk::headless::RecordingPlatform platform;
    return platform;
}
