// The FLTK push button: drawn as a Windows button (default frame, flat
// look, wrapped caption); clicked by the mouse.
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

namespace tk::fltk {

namespace {

class FButton final : public KindPeer<Fl_Button> {
  public:
    FButton(FltkPlatform& p, const peer::PeerInit& init, W* w) : KindPeer(p, init, w) {
        w->callback(&FButton::ClickCallback, this);
        w->when(FL_WHEN_RELEASE);
    }

  protected:
    bool AcceptsFocus() const override { return true; }

    // Space is the model's; FLTK's own keys of a button must not click it again.
    int OwnKey(const peer::KeyLeft&, const std::function<int(int)>&) override { return 0; }

    void DrawSelf(const std::function<void()>&) override {
        const peer::State& s = St();
        const int x = w_->x(), y = w_->y(), w = w_->w(), h = w_->h();
        const bool down = widget()->value() != 0;
        const bool flat = (s.style & ws::Flat) != 0;
        const bool focused = Fl::focus() == w_;
        int bx = x, by = y, bw = w, bh = h;
        if (s.isDefault || focused) {
            // The default (or focused) push button wears an extra dark rim.
            fl_color(FL_BLACK);
            fl_rect(x, y, w, h);
            ++bx, ++by, bw -= 2, bh -= 2;
        }
        fl_draw_box(flat ? (down ? FL_THIN_DOWN_BOX : FL_THIN_UP_BOX)
                         : (down ? FL_DOWN_BOX : FL_UP_BOX),
                    bx, by, bw, bh, FlColor(s.back));
        // The caption, centred; '&' marks a mnemonic as on Windows ("&&" is one '&').
        Text caption;
        for (std::size_t i = 0; i < s.text.size(); ++i) {
            if (s.text[i] == '&' && i + 1 < s.text.size())
                ++i;
            caption += s.text[i];
        }
        const std::vector<Text> lines = (s.style & ws::MultiLine)
                                            ? WrapWords(s.font, caption, bw - 8)
                                            : std::vector<Text>{caption};
        const int total = LineHeight(s.font) * static_cast<int>(lines.size());
        const int shift = down ? 1 : 0;
        fl_push_clip(bx + 2, by + 2, bw - 4, bh - 4);
        fl_color(TextColor());
        DrawLines(s.font, lines, bx + shift, by + (bh - total) / 2 + shift, bw, TextAlign::Center);
        fl_pop_clip();
        if (focused) {
            fl_color(FL_BLACK);
            fl_line_style(FL_DOT);
            fl_rect(bx + 3, by + 3, bw - 6, bh - 6);
            fl_line_style(0);
        }
    }

  private:
    static void ClickCallback(Fl_Widget*, void* self) {
        static_cast<FButton*>(self)->ev_->Clicked();
    }
};

} // namespace

std::unique_ptr<peer::ControlPeer> NewButtonPeer(FltkPlatform& p, const peer::PeerInit& init) {
    return NewPeerOn<FButton>(p, init);
}

} // namespace tk::fltk
