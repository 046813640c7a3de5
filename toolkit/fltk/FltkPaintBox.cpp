// The FLTK paint box: painted wholly by its handler, clicked by the mouse.
#include "toolkit/fltk/FltkControl.h"

#include <FL/Fl_Box.H>

namespace tk::fltk {

namespace {

// ---------------------------------------------------------------------------
// Paint box

class FPaintBox final : public FControl<PaintBox> {
  public:
    using W = Hooked<Fl_Box>;

    FPaintBox(FltkBackend& b, Control& parent)
        : FControl<PaintBox>(b, &parent, NewChildWidget<W>(parent)) {
        static_cast<W*>(w_)->hooks = this;
        w_->box(FL_NO_BOX);
        bounds_ = {0, 0, 64, 64};
        w_->resize(0, 0, 64, 64);
        // The parent's colour is taken once, at creation; DrawSelf() fills with color_ only while
        // no paint handler is set.
        SetColor(parent.GetColor());
    }

  protected:
    void DetachWidget() override { static_cast<W*>(w_)->hooks = nullptr; }
    void Released(const MouseData&) override { Fire(onClick_); }
    void DrawSelf(const std::function<void()>&) override {
        FltkCanvas canvas(w_->x(), w_->y(), w_->w(), w_->h());
        if (onPaint_) {
            // The call goes through a copy, so a handler that replaces or clears onPaint_ while it
            // runs does not destroy itself.
            PaintHandler h = onPaint_;
            h(*this, canvas);
        } else {
            // The rectangle starts at 0, 0 because the canvas was already given the widget's place
            // in its window.
            canvas.FillRect({0, 0, w_->w(), w_->h()}, color_);
        }
    }
};

} // namespace

PaintBox* MakeFltkPaintBox(FltkBackend& b, Control& parent) {
    return new FPaintBox(b, parent);
}

} // namespace tk::fltk
