// The tip window the tooltip manager shows, a borderless window of our own:
// FLTK's tooltips do not fit, they never hide on a timer of ours.
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <vector>

namespace tk::fltk {

namespace {

class FTip final : public peer::TipPeer {
  public:
    class W final : public Fl_Menu_Window {
      public:
        explicit W(FTip& tip) : Fl_Menu_Window(0, 0, 10, 10), tip_(tip) {}
        void draw() override {
            const FTip& t = tip_;
            fl_color(FlColor(t.back_));
            fl_rectf(0, 0, w(), h());
            fl_color(FlColor(t.frame_));
            fl_rect(0, 0, w(), h());
            fl_color(FlColor(t.text_));
            DrawLines(t.font_, t.lines_, 3 + t.margin_, 2 + t.margin_, w());
        }

      private:
        FTip& tip_;
    };

    explicit FTip(Color frame) : frame_(frame) {
        EnsureDisplay();
        Fl_Group::current(nullptr);
        win_ = std::make_unique<W>(*this);
        win_->end();
        win_->set_override();
        win_->clear_border();
        Fl_Group::current(nullptr);
    }
    ~FTip() override { win_->hide(); }

    void Show(const Rect& bounds, const std::vector<Text>& lines, const FontSpec& font,
              Color textRgb, Color backRgb, std::int32_t margin) override {
        lines_ = lines;
        font_ = font;
        text_ = textRgb;
        back_ = backRgb;
        margin_ = margin;
        win_->resize(bounds.left, bounds.top, std::max(1, bounds.Width()),
                     std::max(1, bounds.Height()));
        win_->show();
        win_->redraw();
    }
    void Hide() override { win_->hide(); }

  private:
    std::unique_ptr<W> win_;
    std::vector<Text> lines_;
    FontSpec font_;
    Color text_ = 0, back_ = 0, frame_ = 0;
    std::int32_t margin_ = 0;
};

} // namespace

std::unique_ptr<peer::TipPeer> NewFltkTip() {
    return std::make_unique<FTip>(FltkPlatform::Get().SystemColor(sys::WindowText & 0xFF));
}

} // namespace tk::fltk
