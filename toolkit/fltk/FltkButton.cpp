// The FLTK push button: drawn as a Windows button (default frame, flat
// look, wrapped caption); clicked by the mouse, by Space and, as the default
// button, by Enter.
#include "toolkit/fltk/FltkControl.h"

#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

namespace tk::fltk {

namespace {

// ---------------------------------------------------------------------------
// Button

class FButton final : public FControl<Button> {
  public:
    using W = Hooked<Fl_Button>;

    // NewChildWidget builds the widget and places it in the parent's window before this body runs;
    // until hooks is set, its events and drawing use FLTK's own code.
    FButton(FltkBackend& b, Control& parent, const Text& caption)
        : FControl<Button>(b, &parent, NewChildWidget<W>(parent)) {
        static_cast<W*>(w_)->hooks = this;
        // A mouse click arrives here through the base call in HandleEvent, which is skipped for a
        // disabled control, so such a button does not fire.
        w_->callback(&FButton::ClickCallback, this);
        w_->when(FL_WHEN_RELEASE);
        tabStop_ = true;
        style_ = ws::TabStop;
        bounds_ = {0, 0, 64, 22};
        // This resize comes back through OnFlResize, which compares the new rectangle with
        // bounds_. Because bounds_ was set first, the two agree and the flags are NoSize and
        // NoMove.
        w_->resize(0, 0, 64, 22);
        SetColor(parent.GetColor());
        SetText(caption);
    }
    void SetDefault(bool on) override {
        // Destroy clears w_ along with alive_, so going on would redraw through a null pointer.
        if (!alive_)
            return;
        if (on)
            style_ |= ws::DefPushButton;
        else
            style_ &= ~ws::DefPushButton;
        if (auto* w = core::WindowMemory::Of(parent_))
            w->SetDefaultButton(*this, on);
        w_->redraw();
    }
    bool IsDefault() const override { return (style_ & ws::DefPushButton) != 0; }

    void Click() { Fire(onClick_); }

  protected:
    // Destroy calls this before Fl::delete_widget, which defers the deletion. Cutting both links
    // keeps the leftover widget from reaching a control that is no longer alive.
    void DetachWidget() override {
        static_cast<W*>(w_)->hooks = nullptr;
        w_->callback(static_cast<Fl_Callback*>(nullptr), nullptr);
    }
    bool AcceptsFocus() const override { return true; }
    void StyleChanged() override { w_->redraw(); }

    // Sees only keys that KeyEvent's shared routing left over; Enter for the default button is
    // handled there, through ClickButton. Space fires the click directly without the base call, so
    // Fl_Button cannot fire a second one. The handler may destroy this button, so no member is
    // used after Click.
    int OwnKey(std::int32_t key, char, bool, const std::function<int(int)>&) override {
        if (key == vk::Space) {
            Click();
            return 1;
        }
        return 0;
    }

    void DrawSelf(const std::function<void()>&) override {
        auto* b = static_cast<Fl_Button*>(w_);
        const int x = w_->x(), y = w_->y(), w = w_->w(), h = w_->h();
        const bool down = b->value() != 0;
        const bool flat = (style_ & ws::Flat) != 0;
        const Fl_Color face = FlColor(b_.ResolveColor(color_));
        int bx = x, by = y, bw = w, bh = h;
        // The rim takes one pixel on each side: a 64 x 22 button keeps a 62 x 20 face, and the
        // layout below uses this smaller box.
        if (IsDefault() || Focused()) {
            // The default (or focused) push button wears an extra dark rim.
            fl_color(FL_BLACK);
            fl_rect(x, y, w, h);
            ++bx, ++by, bw -= 2, bh -= 2;
        }
        fl_draw_box(flat ? (down ? FL_THIN_DOWN_BOX : FL_THIN_UP_BOX)
                         : (down ? FL_DOWN_BOX : FL_UP_BOX),
                    bx, by, bw, bh, face);
        // The caption, centred; '&' marks a mnemonic as on Windows ("&&" is one '&').
        Text caption;
        // "&Save" becomes "Save" and "A&&B" becomes "A&B"; an '&' at the very end has nothing to
        // mark and is kept.
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '&' && i + 1 < text_.size())
                ++i;
            caption += text_[i];
        }
        std::vector<std::string> lines;
        if (style_ & ws::MultiLine)
            lines = WrapWords(font_, caption, bw - 8);
        else
            lines.push_back(Cp1251ToUtf8(caption));
        // The height of "A" serves as the step for every line. If the lines are too tall, say 26
        // pixels in a box of 20, the start lies 3 pixels above it and the clip trims top and
        // bottom evenly.
        int tw = 0, th = 0;
        MeasureText(font_, "A", tw, th);
        const int total = th * static_cast<int>(lines.size());
        int ty = by + (bh - total) / 2 + (down ? 1 : 0);
        fl_push_clip(bx + 2, by + 2, bw - 4, bh - 4);
        fl_color(enabled_ ? FlColor(b_.ResolveColor(font_.color))
                          : FlColor(b_.ResolveColor(sys::GrayText)));
        for (const std::string& line : lines) {
            int lw = 0, lh = 0;
            // Lines are UTF-8 for drawing, but MeasureText expects Windows-1251, hence the
            // conversion back.
            MeasureText(font_, Utf8ToCp1251(line), lw, lh);
            DrawTextLine(font_, line, bx + (bw - lw) / 2 + (down ? 1 : 0), ty);
            ty += th;
        }
        fl_pop_clip();
        if (Focused()) {
            fl_color(FL_BLACK);
            fl_line_style(FL_DOT);
            fl_rect(bx + 3, by + 3, bw - 6, bh - 6);
            // The line style is global drawing state; without this reset, later outlines would be
            // dotted too.
            fl_line_style(0);
        }
    }

  private:
    static void ClickCallback(Fl_Widget*, void* self) {
        auto* me = static_cast<FButton*>(self);
        // Catches a handler's exception here, before it could unwind through Fl_Button's code.
        me->b_.GuardVoid([me] { me->Click(); });
    }
};

} // namespace

Button* MakeFltkButton(FltkBackend& b, Control& parent, const Text& caption) {
    return new FButton(b, parent, caption);
}

void ClickButton(Control& button) {
    if (auto* b = dynamic_cast<FButton*>(&button))
        b->Click();
}

} // namespace tk::fltk
