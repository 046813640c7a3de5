// The tip window the tooltip manager shows, a borderless window of our own:
// FLTK's tooltips do not fit, they never hide on a timer of ours.
#include "text/Cp1251.h"
#include "toolkit/fltk/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <vector>

namespace tk::fltk {

namespace {

// The setters store the tip's state here, and the nested window reads it back through a reference
// when it draws. What changes the size goes through Refit(); colours need only a redraw.
class FTip final : public TipWindow {
  public:
    class W final : public Fl_Menu_Window {
      public:
        explicit W(FTip& tip) : Fl_Menu_Window(0, 0, 10, 10), tip_(tip) {}
        void draw() override {
            fl_color(FlColor(ResolveColorValue(tip_.back_)));
            fl_rectf(0, 0, w(), h());
            fl_color(FlColor(ResolveColorValue(sys::WindowText)));
            fl_rect(0, 0, w(), h());
            fl_color(FlColor(ResolveColorValue(tip_.textColor_)));
            DrawTextLine(tip_.font_, Cp1251ToUtf8(tip_.text_), 3 + tip_.margin_, 2 + tip_.margin_);
        }

      private:
        FTip& tip_;
    };

    FTip() {
        // This comes before the window is made and can throw std::runtime_error, in which case no
        // tip is created.
        EnsureDisplay();
        // With a group still open, FLTK would add the new window to it as a child instead of
        // leaving it top-level.
        Fl_Group::current(nullptr);
        win_ = std::make_unique<W>(*this);
        win_->end();
        // The window manager leaves an override window alone: no frame, no placing. It has to be
        // set before the first show.
        win_->set_override();
        win_->clear_border();
        Fl_Group::current(nullptr);
        font_.name = "Tahoma";
        font_.height = -11;
    }
    ~FTip() override { win_->hide(); }
    void SetText(const Text& text) override {
        text_ = text;
        Refit();
    }
    Text GetText() const override { return text_; }
    void SetFont(const FontSpec& font) override {
        font_ = font;
        Refit();
    }
    void SetColors(Color text, Color back) override {
        textColor_ = text;
        back_ = back;
        win_->redraw();
    }
    void SetMargin(std::int32_t pixels) override {
        margin_ = std::max(0, pixels);
        Refit();
    }
    void SetMaxWidth(std::int32_t pixels) override {
        // Only a positive value limits the width; zero or less, like the initial -1, means no
        // limit.
        maxWidth_ = pixels;
        Refit();
    }
    void ShowAt(std::int32_t x, std::int32_t y) override {
        win_->position(x, y);
        win_->show();
        // A tip that is already up gets no fresh drawing from show() alone.
        win_->redraw();
    }
    void Hide() override { win_->hide(); }
    bool Visible() const override { return win_->shown() && win_->visible(); }
    Rect Bounds() const override {
        return {win_->x(), win_->y(), win_->x() + win_->w(), win_->y() + win_->h()};
    }

  private:
    void Refit() {
        int w = 0, h = 0;
        MeasureText(font_, text_, w, h);
        // The 6 and 4 are twice the offsets 3 and 2 that draw() starts the text at. Text of 80 by
        // 13 with margin 2 gives a window of 90 by 21.
        w += 6 + 2 * margin_;
        h += 4 + 2 * margin_;
        // The text is not wrapped to the limit: draw() still writes one line, and the window's
        // edge cuts off the rest.
        if (maxWidth_ > 0)
            w = std::min(w, maxWidth_);
        win_->size(std::max(1, w), std::max(1, h));
        win_->redraw();
    }

    std::unique_ptr<W> win_;
    Text text_;
    FontSpec font_;
    // Kept as given and resolved at each draw.
    Color textColor_ = sys::InfoText, back_ = sys::InfoBk;
    std::int32_t margin_ = 0, maxWidth_ = -1;
};

} // namespace

std::unique_ptr<TipWindow> MakeFltkTip(FltkBackend&) {
    return std::make_unique<FTip>();
}

} // namespace tk::fltk
