// The single-line edit box on FLTK's Fl_Input. Texts and positions cross in
// Windows-1251 characters; FLTK keeps UTF-8 and byte offsets, converted here.
// FLTK 1.3's input draws its text left-aligned whatever alignment is set: the
// alignment is stored and answered, not shown.
#include "toolkit/fltk/FltkControl.h"

#include <FL/Fl_Input.H>

#include <climits>

namespace tk::fltk {

namespace {

class FEdit final : public FControl<Edit> {
public:
    using W = Hooked<Fl_Input>;

    FEdit(FltkBackend& b, Control& parent, bool password, bool readOnly)
        : FControl<Edit>(b, &parent, NewChildWidget<W>(parent)) {
        in()->hooks = this;
        in()->when(FL_WHEN_CHANGED); // every change of the text, nothing else
        in()->callback(&FEdit::ChangeCallback, this);
        // Our own limit counts 1251 characters; FLTK's counts UTF-8 bytes.
        in()->maximum_size(INT_MAX);
        in()->readonly(readOnly ? 1 : 0);
        in()->selection_color(FlColor(ResolveColorValue(sys::Highlight)));
        if (password) {
            in()->type(FL_SECRET_INPUT);
            passwordChar_ = '*';
        }
        tabStop_ = true;
        style_ = ws::TabStop;
        ctl3d_ = true;
        exStyle_ = wsx::ClientEdge;
        bounds_ = {0, 0, 100, 22};
        in()->resize(0, 0, 100, 22);
        SetColor(sys::Window);
        ApplyFont();
        ApplyBox();
    }

    W* in() const { return static_cast<W*>(w_); }

    Text GetText() const override {
        if (!alive_ || !w_)
            return text_;
        return Utf8ToCp1251(in()->value());
    }

    void SetTextAlign(TextAlign a) override { align_ = a; }
    TextAlign GetTextAlign() const override { return align_; }

    std::int32_t SelStart() const override {
        if (!alive_)
            return 0;
        const int a = std::min(in()->position(), in()->mark());
        return static_cast<std::int32_t>(IndexOfUtf8Offset(in()->value(), static_cast<std::size_t>(a)));
    }
    std::int32_t SelLength() const override {
        if (!alive_)
            return 0;
        const int b = std::max(in()->position(), in()->mark());
        const auto end =
            static_cast<std::int32_t>(IndexOfUtf8Offset(in()->value(), static_cast<std::size_t>(b)));
        return end - SelStart();
    }
    void SetSelection(std::int32_t start, std::int32_t length) override {
        if (!alive_)
            return;
        const std::string_view v = in()->value();
        const std::size_t s = Utf8OffsetOfIndex(v, static_cast<std::size_t>(std::max(0, start)));
        const std::int64_t endIndex = static_cast<std::int64_t>(std::max(0, start)) + std::max(0, length);
        const std::size_t e = Utf8OffsetOfIndex(v, static_cast<std::size_t>(std::min<std::int64_t>(endIndex, INT_MAX)));
        // FLTK's position is the caret; Windows leaves the caret at the end.
        in()->position(static_cast<int>(e), static_cast<int>(s));
    }
    void SetMaxLength(std::int32_t length) override { maxLength_ = std::max(0, length); }
    std::int32_t MaxLength() const override { return maxLength_; }
    void SetPasswordChar(char ch) override {
        if (!alive_)
            return;
        // FLTK masks with its own character; any non-zero value switches masking on.
        passwordChar_ = ch;
        in()->type(ch ? FL_SECRET_INPUT : FL_NORMAL_INPUT);
        in()->redraw();
    }
    char PasswordChar() const override { return passwordChar_; }
    void SetReadOnly(bool on) override {
        if (alive_)
            in()->readonly(on ? 1 : 0);
    }
    bool ReadOnly() const override { return alive_ && in()->readonly() != 0; }
    const Notify& OnChange() const override { return onChange_; }
    void SetOnChange(Notify h) override { onChange_ = std::move(h); }

protected:
    void DetachWidget() override {
        in()->hooks = nullptr;
        in()->callback(static_cast<Fl_Callback*>(nullptr), nullptr);
    }
    bool AcceptsFocus() const override { return true; }

    void TextChanged() override {
        // value() raises no FLTK callback; the change notice is ours to give.
        in()->value(utf8_.c_str());
        in()->position(0, 0); // a native edit puts the caret at the start
        Fire(onChange_);
    }
    void FontChanged() override {
        ApplyFont();
        in()->redraw();
    }
    void ApplyFont() {
        const FlFont f = MapFont(font_);
        in()->textfont(f.face);
        in()->textsize(f.size);
        in()->textcolor(FlColor(b_.ResolveColor(font_.color)));
    }
    void ApplyBox() override {
        in()->box(EdgeBox(FL_FLAT_BOX));
        in()->redraw();
    }

    int OwnKey(std::int32_t, char ch, bool replaced, const std::function<int(int)>& base) override {
        const auto u = static_cast<unsigned char>(ch);
        const bool printable = u >= 32 && ch != 127;
        if (printable && !in()->readonly() && maxLength_ > 0) {
            const auto chars = static_cast<std::int32_t>(IndexOfUtf8Offset(in()->value(), INT_MAX));
            if (chars - SelLength() >= maxLength_)
                return 1; // full: the key is dropped, as a native edit does
        }
        if (replaced && printable) {
            // The character handler changed the character: type that one instead.
            if (!in()->readonly()) {
                const std::string s = Cp1251ToUtf8(std::string(1, ch));
                in()->replace(in()->position(), in()->mark(), s.c_str(), static_cast<int>(s.size()));
            }
            return 1;
        }
        return base(FL_KEYBOARD);
    }

private:
    static void ChangeCallback(Fl_Widget*, void* self) {
        auto* me = static_cast<FEdit*>(self);
        me->b_.GuardVoid([me] { me->Fire(me->onChange_); });
    }

    TextAlign align_ = TextAlign::Left;
    std::int32_t maxLength_ = 0;
    char passwordChar_ = 0;
    Notify onChange_;
};

} // namespace

Edit* MakeFltkEdit(FltkBackend& b, Control& parent, bool password, bool readOnly) {
    return new FEdit(b, parent, password, readOnly);
}

} // namespace tk::fltk
