// The FLTK static label and paint box: both draw themselves on a plain box
// and click when the left button goes up inside them.
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

namespace tk::fltk {

namespace {

// What a label and a paint box share: a plain box that draws nothing of its
// own, clicked when the left button goes up inside.
class FStatic : public KindPeer<Fl_Box> {
  public:
    FStatic(FltkPlatform& p, const peer::PeerInit& init, W* w) : KindPeer(p, init, w) {
        w->box(FL_NO_BOX);
    }

  protected:
    void Released() override { ev_->Clicked(); }
};

// A label draws its caption (alignment, word wrap), since a native static
// control never takes the focus.
class FLabel final : public FStatic {
  public:
    using FStatic::FStatic;

  protected:
    void DrawSelf(const std::function<void()>&) override {
        const peer::State& s = St();
        const int ox = w_->x(), oy = w_->y(), w = w_->w(), h = w_->h();
        fl_push_clip(ox, oy, w, h);
        if (!s.transparent) {
            fl_color(FlColor(s.back));
            fl_rectf(ox, oy, w, h);
        }
        const Fl_Boxtype edge = EdgeBox(FL_NO_BOX);
        if (edge != FL_NO_BOX)
            fl_draw_box(edge == FL_BORDER_BOX ? FL_BORDER_FRAME : edge, ox, oy, w, h, FL_BLACK);
        fl_color(TextColor());
        const std::vector<Text> lines =
            s.wordWrap && !s.autoSize ? WrapWords(s.font, s.text, w) : std::vector<Text>{s.text};
        DrawLines(s.font, lines, ox, oy, w, s.align);
        fl_pop_clip();
    }
};

// A paint box is painted wholly by the model's paint step.
class FPaintBox final : public FStatic {
  public:
    using FStatic::FStatic;

  protected:
    void DrawSelf(const std::function<void()>&) override {
        FltkCanvas canvas(w_->x(), w_->y(), w_->w(), w_->h());
        ev_->Paint(canvas);
    }
};

} // namespace

std::unique_ptr<peer::ControlPeer> NewLabelPeer(FltkPlatform& p, const peer::PeerInit& init) {
    return NewPeerOn<FLabel>(p, init);
}

std::unique_ptr<peer::ControlPeer> NewPaintBoxPeer(FltkPlatform& p, const peer::PeerInit& init) {
    return NewPeerOn<FPaintBox>(p, init);
}

} // namespace tk::fltk
