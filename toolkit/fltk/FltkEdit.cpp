// The single-line edit box on FLTK's Fl_Input. Texts and positions cross in
// Windows-1251 characters; FLTK keeps UTF-8 and byte offsets, converted here.
// FLTK 1.3's input draws its text left-aligned whatever alignment is set: the
// alignment is stored and answered, not shown.
#include "toolkit/fltk/FltkControl.h"

#include <FL/Fl_Input.H>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>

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
        return static_cast<std::int32_t>(
            IndexOfUtf8Offset(in()->value(), static_cast<std::size_t>(a)));
    }
    std::int32_t SelLength() const override {
        if (!alive_)
            return 0;
        const int b = std::max(in()->position(), in()->mark());
        const auto end = static_cast<std::int32_t>(
            IndexOfUtf8Offset(in()->value(), static_cast<std::size_t>(b)));
        return end - SelStart();
    }
    void SetSelection(std::int32_t start, std::int32_t length) override {
        if (!alive_)
            return;
        const std::string_view v = in()->value();
        const std::size_t s = Utf8OffsetOfIndex(v, static_cast<std::size_t>(std::max(0, start)));
        const std::int64_t endIndex =
            static_cast<std::int64_t>(std::max(0, start)) + std::max(0, length);
        const std::size_t e = Utf8OffsetOfIndex(
            v, static_cast<std::size_t>(std::min<std::int64_t>(endIndex, INT_MAX)));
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
    void SetOnChange(Notify h) noexcept override { onChange_ = std::move(h); }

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
    void DrawSelf(const std::function<void()>& base) override {
        // The window repaints its background under a changed child before the
        // child draws, so the box always draws whole: left to FLTK, a typed
        // character would repaint only the changed text, without the frame.
        in()->clear_damage(static_cast<uchar>(in()->damage() | FL_DAMAGE_ALL));
        base();
    }

    int OwnKey(std::int32_t key, char ch, bool replaced,
               const std::function<int(int)>& base) override {
        const std::uint32_t shift = KeyState(Fl::event_state());
        const bool ctrl = (shift & ks::Ctrl) != 0, alt = (shift & ks::Alt) != 0;
        if ((key == 'V' && ctrl && !alt) ||
            (key == vk::Insert && (shift & ks::Shift) && !ctrl && !alt)) {
            PasteFrom(true);
            return 1;
        }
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
                in()->replace(in()->position(), in()->mark(), s.c_str(),
                              static_cast<int>(s.size()));
            }
            return 1;
        }
        return base(FL_KEYBOARD);
    }

  public:
    // Pastes arrive here: the text of a selection FLTK holds as FL_PASTE, the
    // keys and the middle button read other programs' selections themselves.
    int OnFlEvent(int event, const std::function<int(int)>& base) override {
        if (event == FL_PASTE && alive_) {
            const std::string_view text(Fl::event_text() ? Fl::event_text() : "",
                                        static_cast<std::size_t>(std::max(0, Fl::event_length())));
            b_.GuardVoid([&] { InsertPasted(text); });
            return 1;
        }
        if (event == FL_RELEASE && Fl::event_button() == FL_MIDDLE_MOUSE)
            // FLTK's own middle release would paste the primary selection itself.
            return FControl<Edit>::OnFlEvent(event, [this](int) {
                PasteFrom(false);
                return 1;
            });
        return FControl<Edit>::OnFlEvent(event, base);
    }

  private:
    void PasteFrom(bool clipboard) {
        if (!alive_ || in()->readonly())
            return;
        PastedText got = ReadSelection(clipboard);
        if (!alive_)
            return;
        if (got.from == PastedText::From::Ours)
            Fl::paste(*in(), clipboard ? 1 : 0); // comes back at once as FL_PASTE
        else if (got.from == PastedText::From::Owner)
            InsertPasted(got.utf8);
    }

    // Inserts pasted UTF-8 text as FLTK's single-line paste does (trailing
    // blanks and line ends dropped, the selection replaced), in the code page's
    // characters only, cut to the length limit; one change notification.
    void InsertPasted(std::string_view utf8) {
        if (!alive_ || in()->readonly())
            return;
        while (!utf8.empty() && std::isspace(static_cast<unsigned char>(utf8.back())))
            utf8.remove_suffix(1);
        Text text = Utf8ToCp1251(utf8);
        if (maxLength_ > 0) {
            const auto chars = static_cast<std::int32_t>(IndexOfUtf8Offset(in()->value(), INT_MAX));
            const std::int32_t room = maxLength_ - (chars - SelLength());
            if (room <= 0)
                return;
            if (text.size() > static_cast<std::size_t>(room))
                text.resize(static_cast<std::size_t>(room));
        }
        if (text.empty())
            return;
        const std::string s = Cp1251ToUtf8(text);
        if (s.size() > static_cast<std::size_t>(INT_MAX))
            return;
        in()->replace(in()->position(), in()->mark(), s.c_str(), static_cast<int>(s.size()));
    }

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
