// The single-line edit box on FLTK's Fl_Input. Texts and positions cross in
// Windows-1251 characters; FLTK keeps UTF-8 and byte offsets, converted here.
// FLTK 1.3's input draws its text left-aligned whatever alignment is set: the
// alignment is kept by the model, not shown.
#include "text/Cp1251.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>

namespace tk::fltk {

namespace {

class FEdit final : public KindPeer<Fl_Input> {
  public:
    FEdit(FltkPlatform& p, const peer::PeerInit& init, W* w) : KindPeer(p, init, w) {
        w->when(FL_WHEN_CHANGED); // every change of the text, nothing else
        w->callback(&FEdit::ChangeCallback, this);
        // The model's limit counts 1251 characters; FLTK's would count UTF-8 bytes.
        w->maximum_size(INT_MAX);
        w->selection_color(FlColor(p.SystemColor(sys::Highlight & 0xFF)));
    }

    Text ReadText() const override { return Gone() ? Text{} : Utf8ToCp1251(widget()->value()); }
    void Selection(std::int32_t& start, std::int32_t& end) const override {
        start = end = 0;
        if (Gone())
            return;
        const auto at = [this](int offset) {
            return static_cast<std::int32_t>(
                IndexOfUtf8Offset(widget()->value(), static_cast<std::size_t>(offset)));
        };
        start = at(std::min(widget()->position(), widget()->mark()));
        end = at(std::max(widget()->position(), widget()->mark()));
    }
    void SetSelection(std::int32_t start, std::int32_t end) override {
        if (Gone())
            return;
        const std::string_view v = widget()->value();
        const std::size_t s = Utf8OffsetOfIndex(v, static_cast<std::size_t>(std::max(0, start)));
        const std::size_t e = Utf8OffsetOfIndex(v, static_cast<std::size_t>(std::max(start, end)));
        // FLTK's position is the caret; Windows leaves the caret at the end.
        widget()->position(static_cast<int>(e), static_cast<int>(s));
    }
    void ReplaceSelection(const Text& text) override {
        if (Gone())
            return;
        const std::string s = Cp1251ToUtf8(text);
        if (s.size() > static_cast<std::size_t>(INT_MAX))
            return;
        // The model tells of this change itself; FLTK's callback must not.
        replacing_ = true;
        widget()->replace(widget()->position(), widget()->mark(), s.c_str(),
                          static_cast<int>(s.size()));
        replacing_ = false;
    }

    // Pastes arrive here: the text of a selection FLTK holds as FL_PASTE, the
    // keys and the middle button read other programs' selections themselves.
    int OnFlEvent(int event, const std::function<int(int)>& base) override {
        if (event == FL_PASTE && !Gone()) {
            Pasted(std::string_view(Fl::event_text() ? Fl::event_text() : "",
                                    static_cast<std::size_t>(std::max(0, Fl::event_length()))));
            return 1;
        }
        if (event == FL_RELEASE && Fl::event_button() == FL_MIDDLE_MOUSE)
            // FLTK's own middle release would paste the primary selection itself.
            return HandleEvent(event, [this](int) {
                PasteFrom(false);
                return 1;
            });
        return HandleEvent(event, base);
    }

  protected:
    bool AcceptsFocus() const override { return true; }

    void ApplyKind(std::uint32_t aspects) override {
        if (aspects & peer::aspect::Text) {
            // value() raises no FLTK callback: the model tells of its own change.
            const std::string utf8 = Cp1251ToUtf8(St().text);
            widget()->value(utf8.c_str());
            widget()->position(0, 0); // a native edit puts the caret at the start
        }
        if (aspects & peer::aspect::Font) {
            const FlFont f = MapFont(St().font);
            widget()->textfont(f.face);
            widget()->textsize(f.size);
        }
        if (aspects & (peer::aspect::Font | peer::aspect::Colors))
            widget()->textcolor(FlColor(St().font.color));
        if (aspects & peer::aspect::EditFlags) {
            // FLTK masks with its own character; any other one switches masking on.
            widget()->type(St().passwordChar ? FL_SECRET_INPUT : FL_NORMAL_INPUT);
            widget()->readonly(St().readOnly ? 1 : 0);
        }
        if (aspects & peer::aspect::Edge)
            widget()->box(EdgeBox(FL_FLAT_BOX));
    }

    void DrawSelf(const std::function<void()>& base) override {
        // The window repaints its background under a changed child before the
        // child draws, so the box always draws whole: left to FLTK, a typed
        // character would repaint only the changed text, without the frame.
        widget()->clear_damage(static_cast<uchar>(widget()->damage() | FL_DAMAGE_ALL));
        base();
    }

    int OwnKey(const peer::KeyLeft& left, const std::function<int(int)>& base) override {
        const std::uint32_t shift = KeyState(Fl::event_state());
        const bool ctrl = (shift & ks::Ctrl) != 0, alt = (shift & ks::Alt) != 0;
        if ((left.key == 'V' && ctrl && !alt) ||
            (left.key == vk::Insert && (shift & ks::Shift) && !ctrl && !alt)) {
            PasteFrom(true);
            return 1;
        }
        return base(FL_KEYBOARD);
    }

  private:
    void PasteFrom(bool clipboard) {
        // A read-only box does not wait for a selection it would not take.
        if (Gone() || St().readOnly)
            return;
        PastedText got = ReadSelection(clipboard);
        if (Gone())
            return;
        if (got.from == PastedText::From::Ours)
            Fl::paste(*widget(), clipboard ? 1 : 0); // comes back at once as FL_PASTE
        else if (got.from == PastedText::From::Owner)
            Pasted(got.utf8);
    }

    // Pasted UTF-8 text as FLTK's single-line paste takes it (trailing blanks
    // and line ends dropped), in the code page's characters only; the model
    // cuts it to the limit and puts it in place of the selection (nothing in
    // a read-only box).
    void Pasted(std::string_view utf8) {
        while (!utf8.empty() && std::isspace(static_cast<unsigned char>(utf8.back())))
            utf8.remove_suffix(1);
        const Text text = Utf8ToCp1251(utf8);
        if (!text.empty())
            ev_->Pasted(text);
    }

    static void ChangeCallback(Fl_Widget*, void* self) {
        auto* me = static_cast<FEdit*>(self);
        if (!me->replacing_)
            me->ev_->TextEdited();
    }

    bool replacing_ = false;
};

} // namespace

std::unique_ptr<peer::ControlPeer> NewEditPeer(FltkPlatform& p, const peer::PeerInit& init) {
    return NewPeerOn<FEdit>(p, init);
}

} // namespace tk::fltk
