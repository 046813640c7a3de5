// startup_reference: the yardstick for the calculator's start-up cost. A plain
// FLTK window of the calculator's size and title with the same widgets (8
// inputs, 18 labels, 1 button, a 260 x 125 box drawing a 260 x 125 image), the
// same faces and sizes and the same double-buffered visual, but nothing else:
// no components, no links, no image decoding or scaling, no logic.
#include "app/Layout.h"
#include "text/Cp1251.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>

#include <string>
#include <vector>

namespace {

// Points to pixels at 96 dpi, as the calculator sizes its fonts.
Fl_Fontsize Pixels(int points) {
    return static_cast<Fl_Fontsize>((points * 96 + 36) / 72);
}

// A 260 x 125 picture made once at start-up: an already scaled image, so
// the reference pays for one upload and a plain draw per paint.
class PictureBox : public Fl_Box {
  public:
    PictureBox(int x, int y, int w, int h)
        : Fl_Box(FL_FLAT_BOX, x, y, w, h, nullptr), pixels_(static_cast<std::size_t>(w * h * 3)) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                unsigned char* p = &pixels_[static_cast<std::size_t>((row * w + col) * 3)];
                const bool line = row % 25 == 0 || col % 40 == 0;
                p[0] = p[1] = p[2] = line ? 0 : 255;
            }
        image_ = new Fl_RGB_Image(pixels_.data(), w, h, 3);
    }
    ~PictureBox() override { delete image_; }

  protected:
    void draw() override {
        draw_box();
        image_->draw(x(), y());
    }

  private:
    std::vector<unsigned char> pixels_;
    Fl_RGB_Image* image_ = nullptr;
};

} // namespace

int main() {
    Fl::visual(FL_DOUBLE | FL_INDEX);
    Fl::set_font(FL_FREE_FONT, " Liberation Sans");

    std::vector<std::string> texts; // FLTK keeps the label pointers
    texts.reserve(kLayoutCount + 1);
    texts.push_back(Cp1251ToUtf8(kMainFormCaption));

    auto* window = new Fl_Double_Window(kMainFormLeft, kMainFormTop, kMainFormWidth,
                                        kMainFormHeight, texts.back().c_str());
    for (const TLayoutEntry& e : kLayout) {
        const Fl_Fontsize size = Pixels(e.Font.Size);
        switch (e.Kind) {
        case TLayoutKind::Edit: {
            auto* input = new Fl_Input(e.Left, e.Top, e.Width, e.Height);
            input->textfont(FL_FREE_FONT);
            input->textsize(size);
            break;
        }
        case TLayoutKind::Button: {
            texts.push_back(Cp1251ToUtf8(e.Text));
            auto* button = new Fl_Button(e.Left, e.Top, e.Width, e.Height, texts.back().c_str());
            button->labelfont(FL_FREE_FONT);
            button->labelsize(size);
            break;
        }
        case TLayoutKind::Label: {
            texts.push_back(Cp1251ToUtf8(e.Text));
            auto* label =
                new Fl_Box(FL_FLAT_BOX, e.Left, e.Top, e.Width, e.Height, texts.back().c_str());
            label->labelfont(FL_FREE_FONT);
            label->labelsize(size);
            label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
            break;
        }
        case TLayoutKind::Picture:
            new PictureBox(e.Left, e.Top, e.Width, e.Height);
            break;
        }
    }
    window->end();
    // show() without the command line: no X resources or system colours read.
    window->show();
    const int rc = Fl::run();
    delete window;
    return rc;
}
