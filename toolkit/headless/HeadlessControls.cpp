// The headless double's edit box, label, button and paint box, and its
// bitmaps, timers and tip windows: records in memory, no display.
#include "toolkit/headless/HeadlessControl.h"

#include <algorithm>

namespace tk::headless::detail {

namespace {

// The text lives in the shared text_, the selection in two offsets into it with 0 <= selStart_ <=
// selEnd_ <= text size. SetSelection, TextChanged and OwnKey each restore that rule after a
// change; equal offsets mean a bare caret.
class HeadlessEdit final : public HControl<Edit> {
  public:
    HeadlessEdit(HeadlessBackend& b, Control& parent, bool password, bool readOnly)
        : HControl<Edit>(b, &parent), readOnly_(readOnly) {
        passwordChar_ = password ? '*' : 0;
        tabStop_ = true;
        style_ = ws::TabStop;
        // ctl3d_ and the ClientEdge bit are set as a pair, as SetCtl3D and SetExStyle keep them.
        ctl3d_ = true;
        exStyle_ = wsx::ClientEdge;
        color_ = sys::Window;
        bounds_ = {0, 0, 100, 22};
    }
    void SetTextAlign(TextAlign a) override {
        Store(align_, a, "SetTextAlign " + std::to_string(static_cast<int>(a)));
    }
    TextAlign GetTextAlign() const override { return align_; }
    std::int32_t SelStart() const override { return selStart_; }
    std::int32_t SelLength() const override { return selEnd_ - selStart_; }
    void SetSelection(std::int32_t start, std::int32_t length) override {
        if (!alive_)
            return;
        const auto n = static_cast<std::int32_t>(text_.size());
        // The end is worked out in 64 bits, since start + length can overflow 32 when the length
        // is huge. It uses the start as given, before clamping: on a text of 5, (3, 10) selects 3
        // to 5 and logs "3,2", while (-2, 4) ends at 2 and selects 0 to 2. A negative length
        // counts as 0.
        const std::int64_t end64 = static_cast<std::int64_t>(start) + std::max(0, length);
        selStart_ = std::clamp(start, 0, n);
        selEnd_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(end64, selStart_, n));
        b_.Record(this, "SetSelection " + std::to_string(selStart_) + "," +
                            std::to_string(selEnd_ - selStart_));
    }
    // 0 means no limit, and a negative length becomes 0. The limit holds back typing in OwnKey; a
    // text already in the box is not cut.
    void SetMaxLength(std::int32_t length) override {
        Store(maxLength_, std::max(0, length),
              "SetMaxLength " + std::to_string(std::max(0, length)));
    }
    std::int32_t MaxLength() const override { return maxLength_; }
    void SetPasswordChar(char ch) override {
        Store(passwordChar_, ch,
              "SetPasswordChar " + std::to_string(static_cast<unsigned char>(ch)));
    }
    char PasswordChar() const override { return passwordChar_; }
    void SetReadOnly(bool on) override {
        Store(readOnly_, on, std::string("SetReadOnly ") + (on ? "1" : "0"));
    }
    bool ReadOnly() const override { return readOnly_; }
    void SetOnChange(Notify h) noexcept override { onChange_ = std::move(h); }

    void TextChanged() override {
        // Setting the text puts the caret at the start, as a native edit does.
        selStart_ = selEnd_ = 0;
        // Fired after the caret is reset, so a selection set by the change handler stays.
        Fire(onChange_);
    }
    void OwnKey(std::int32_t, char ch) override {
        if (readOnly_ || ch == 0)
            return;
        const auto pos = static_cast<std::size_t>(selStart_);
        const auto len = static_cast<std::size_t>(selEnd_ - selStart_);
        // Backspace removes the selection if there is one, otherwise the character before the
        // caret: "abc" with the caret at 2 becomes "ac" with the caret at 1. At the start of the
        // text nothing changes, and the return skips the log line and onChange_.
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
            // The characters about to be replaced do not count against the limit. With a limit of
            // 5 and 5 characters, typing is refused at a bare caret (5 - 0 >= 5) but allowed over
            // a selection of 2 (5 - 2 = 3).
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
        bounds_ = {0, 0, 64, 22}; // every backend's default size of a label
        // The colour is taken from the parent once, at creation; it is a copy, not a link.
        color_ = parent.GetColor();
    }
    void SetTextAlign(TextAlign a) override {
        Store(align_, a, "SetTextAlign " + std::to_string(static_cast<int>(a)));
    }
    TextAlign GetTextAlign() const override { return align_; }
    void SetAutoSize(bool on) override {
        if (!Store(autoSize_, on, std::string("SetAutoSize ") + (on ? "1" : "0")))
            return;
        Fit();
    }
    bool AutoSize() const override { return autoSize_; }
    void TextChanged() override { Fit(); }
    void FontChanged() override { Fit(); }

  private:
    // Runs after a change of text or font and after SetAutoSize. FitLabel works out the size with
    // the lambda's measurements, which come from the double's own metrics: a plain font of height
    // -11 takes 6 per character, so "abc" measures 18 by 14. Turning automatic size off leaves the
    // last size in place.
    void Fit() {
        if (!autoSize_)
            return;
        const core::LabelFit fit = core::FitLabel(
            text_, font_, dock_, [this](const Text& t, std::int32_t& w, std::int32_t& h) {
                w = TextWidth(font_, t);
                h = LineHeight(font_);
            });
        SetSize(fit.width, fit.height);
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
        // IsDefault() reads this style bit. It is changed directly and not through SetStyle, so
        // the log has only the SetDefault line. The window memory, if the parent has one, is told
        // of clearing as well as setting.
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
        // The data must be exactly four bytes for each pixel: 2 by 2 needs 16. A buffer of another
        // size empties the bitmap, dropping the picture it held before, so the old one does not
        // linger after a failed call.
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
    // The slot comes from the backend and is shared with it: Start and Stop only write to it, and
    // nothing in this class calls the function.
    explicit HeadlessTimer(HeadlessBackend& b) : slot_(b.AddTimer()), b_(b) {}
    void Start(std::int32_t ms, bool repeat, std::function<void()> fn) override {
        // An interval of 0 or less becomes 1, so the due time lies after the present. Starting a
        // running timer overwrites its slot and counts anew from now.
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
        // The tip is sized as one line: the width limit narrows the box but adds no height. "abc"
        // in a plain font of height -11 with margin 2 gives 18 + 4 + 6 = 28 wide and 14 + 4 + 4 =
        // 22 high; a limit of 20 makes it 20 by 22. A limit of 0 or below, as at the start, means
        // none.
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

} // namespace

// The classes sit in an unnamed namespace, so other files reach them only through these factories
// and the interfaces they return.
std::unique_ptr<Edit> MakeEdit(HeadlessBackend& b, Control& parent, bool password, bool readOnly) {
    return std::make_unique<HeadlessEdit>(b, parent, password, readOnly);
}
std::unique_ptr<Label> MakeLabel(HeadlessBackend& b, Control& parent, const Text& text) {
    return std::make_unique<HeadlessLabel>(b, parent, text);
}
std::unique_ptr<Button> MakeButton(HeadlessBackend& b, Control& parent, const Text& caption) {
    return std::make_unique<HeadlessButton>(b, parent, caption);
}
std::unique_ptr<PaintBox> MakePaintBox(HeadlessBackend& b, Control& parent) {
    return std::make_unique<HeadlessPaintBox>(b, parent);
}
std::unique_ptr<Bitmap> MakeBitmap() {
    return std::make_unique<HeadlessBitmap>();
}
std::unique_ptr<Timer> MakeTimer(HeadlessBackend& b) {
    return std::make_unique<HeadlessTimer>(b);
}
std::unique_ptr<TipWindow> MakeTip(HeadlessBackend& b) {
    return std::make_unique<HeadlessTip>(b);
}

} // namespace tk::headless::detail
