// The FLTK static label: its own drawing of the caption (alignment, word
// wrap, auto-size), since a native static control never takes the focus.
#include "toolkit/fltk/FltkControl.h"

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

namespace tk::fltk {

namespace {

// Window-relative origin of a widget's own area (children of a window use
// window coordinates in FLTK; a window's own area starts at 0, 0).
void Origin(const Fl_Widget& w, bool isWindow, int& x, int& y) {
    x = isWindow ? 0 : w.x();
    y = isWindow ? 0 : w.y();
}

// ---------------------------------------------------------------------------
// Label

class FLabel final : public FControl<Label> {
  public:
    using W = Hooked<Fl_Box>;

    FLabel(FltkBackend& b, Control& parent, const Text& text)
        : FControl<Label>(b, &parent, NewChildWidget<W>(parent)) {
        static_cast<W*>(w_)->hooks = this;
        w_->box(FL_NO_BOX);
        bounds_ = {0, 0, 64, 22}; // every backend's default size of a label
        w_->resize(0, 0, 64, 22);
        SetColor(parent.GetColor());
        SetText(text);
    }
    void SetTextAlign(TextAlign a) override {
        if (!alive_)
            return;
        align_ = a;
        wrap_ = true; // setting the alignment drops the no-word-wrap style
        w_->redraw();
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
    void DetachWidget() override { static_cast<W*>(w_)->hooks = nullptr; }
    void TextChanged() override { Fit(); }
    void FontChanged() override {
        Fit();
        w_->redraw();
    }
    void Released(const MouseData&) override { Fire(onClick_); }
    void ApplyBox() override { w_->redraw(); }

    void DrawSelf(const std::function<void()>&) override {
        int ox = 0, oy = 0;
        Origin(*w_, false, ox, oy);
        const int w = w_->w(), h = w_->h();
        fl_push_clip(ox, oy, w, h);
        if (!transparent_) {
            fl_color(FlColor(b_.ResolveColor(color_)));
            fl_rectf(ox, oy, w, h);
        }
        const Fl_Boxtype edge = EdgeBox(FL_NO_BOX);
        if (edge != FL_NO_BOX)
            fl_draw_box(edge == FL_BORDER_BOX ? FL_BORDER_FRAME : edge, ox, oy, w, h, FL_BLACK);
        fl_color(enabled_ ? FlColor(b_.ResolveColor(font_.color))
                          : FlColor(b_.ResolveColor(sys::GrayText)));
        std::vector<std::string> lines;
        if (wrap_ && !autoSize_)
            lines = WrapWords(font_, text_, w);
        else
            lines.push_back(utf8_);
        int tw = 0, th = 0;
        MeasureText(font_, "A", tw, th);
        int y = oy;
        for (const std::string& line : lines) {
            int lw = 0, lh = 0;
            MeasureText(font_, Utf8ToCp1251(line), lw, lh);
            int x = ox;
            if (align_ == TextAlign::Right)
                x = ox + w - lw;
            else if (align_ == TextAlign::Center)
                x = ox + (w - lw) / 2;
            DrawTextLine(font_, line, x, y);
            y += th;
        }
        fl_pop_clip();
    }

  private:
    void Fit() {
        if (!autoSize_)
            return;
        const core::LabelFit fit = core::FitLabel(
            text_, font_, dock_, [this](const Text& t, std::int32_t& w, std::int32_t& h) {
                MeasureText(font_, t, w, h);
            });
        SetSize(fit.width, fit.height);
    }

    TextAlign align_ = TextAlign::Left;
    bool autoSize_ = false;
    bool wrap_ = false;
};

} // namespace

Label* MakeFltkLabel(FltkBackend& b, Control& parent, const Text& text) {
    return new FLabel(b, parent, text);
}

} // namespace tk::fltk
