// The message box on FLTK, a window of our own: modal for the whole program,
// with the Windows habit of copying its content on Ctrl+C. FLTK's fl_alert
// does not fit: it treats '@' specially and has no Ctrl+C.
#include "toolkit/fltk/FltkPeer.h"

#include "text/Cp1251.h"
#include "toolkit/fltk/FltkFrame.h"
#include "toolkit/model/Colors.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

// FLTK makes a new modal window transient for another window of the program
// unless this is set while it is shown: exported by libfltk, declared by no
// header.
extern int fl_disable_transient_for;

namespace tk::fltk {

namespace {

std::vector<Text> SplitLines(const Text& text) {
    std::vector<Text> lines;
    Text line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

FontSpec BoxFont() {
    FontSpec f;
    f.name = "MS Shell Dlg 2";
    f.height = -12; // the message font of a 96 dpi Windows desktop
    return f;
}

class BoxWindow final : public Fl_Double_Window {
  public:
    BoxWindow(int w, int h, const Text& caption, const Text& text, MsgIcon icon,
              std::vector<Text> lines)
        : Fl_Double_Window(w, h), caption_(caption), text_(text), icon_(icon),
          lines_(std::move(lines)) {}

    int handle(int event) override {
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
            const int key = Fl::event_key();
            if ((Fl::event_state() & FL_CTRL) && (key == 'c' || key == FL_Insert)) {
                CopyToClipboard(Cp1251ToUtf8(core::MessageBoxClipboardText(caption_, text_)));
                return 1;
            }
            if (key == FL_Enter || key == FL_KP_Enter || key == FL_Escape || key == ' ') {
                hide();
                return 1;
            }
            if (event == FL_KEYBOARD)
                return 1;
        }
        return Fl_Double_Window::handle(event);
    }

    void draw() override {
        fl_color(FlColor(core::ResolveColorValue(sys::Window)));
        fl_rectf(0, 0, w(), h());
        fl_color(FlColor(core::ResolveColorValue(sys::BtnFace)));
        fl_rectf(0, h() - 42, w(), 42);
        int x = 20;
        if (icon_ != MsgIcon::Plain) {
            const bool error = icon_ == MsgIcon::Error;
            fl_color(error ? fl_rgb_color(232, 17, 35) : fl_rgb_color(0, 99, 177));
            fl_pie(x, 22, 32, 32, 0, 360);
            fl_color(FL_WHITE);
            if (error) {
                fl_line_style(FL_SOLID, 3);
                fl_line(x + 10, 32, x + 22, 44);
                fl_line(x + 22, 32, x + 10, 44);
                fl_line_style(0);
            } else {
                fl_rectf(x + 14, 29, 4, 4);
                fl_rectf(x + 14, 35, 4, 12);
            }
            x += 32 + 14;
        }
        fl_color(FL_BLACK);
        const FontSpec f = BoxFont();
        const int th = LineHeight(f);
        DrawLines(f, lines_, x, std::max(26, 38 - th * static_cast<int>(lines_.size()) / 2), w());
        draw_children();
    }

  private:
    Text caption_, text_;
    MsgIcon icon_;
    std::vector<Text> lines_; // the text's lines
};

} // namespace

void FltkPlatform::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    const Text cap = caption.empty() ? Text("Error") : caption;
    try {
        EnsureDisplay();
    } catch (const std::runtime_error&) {
        // No screen to show it on: the terminal is the last place left.
        std::fprintf(stderr, "%s\n%s\n", Cp1251ToUtf8(cap).c_str(), Cp1251ToUtf8(text).c_str());
        return;
    }
    const FontSpec f = BoxFont();
    int textW = 0, lineH = 0;
    std::vector<Text> lines = SplitLines(text);
    for (const Text& line : lines) {
        int w = 0;
        MeasureText(f, line, w, lineH);
        textW = std::max(textW, w);
    }
    const int iconW = icon == MsgIcon::Plain ? 0 : 32 + 14;
    const int textH = lineH * static_cast<int>(lines.size());
    const int w = std::clamp(20 + iconW + textW + 30, 180, Fl::w());
    const int h = std::max(26 + textH, 22 + 32) + 20 + 42;

    Fl_Group::current(nullptr);
    BoxWindow box(w, h, cap, text, icon, std::move(lines));
    const std::string title = Cp1251ToUtf8(cap);
    box.copy_label(title.c_str());
    auto* ok = new Fl_Button((w - 75) / 2 - 0, h - 42 + 10, 75, 23, "OK");
    ok->callback([](Fl_Widget* b, void*) { b->window()->hide(); });
    box.end();
    box.callback([](Fl_Widget* b, void*) { b->hide(); }); // close button, Escape
    Fl_Group::current(nullptr);
    box.position((Fl::w() - w) / 2, (Fl::h() - h) / 2);
    box.set_modal(); // every other window of the program is held while it is up
    // The box has no owner window: it stands on its own, whatever becomes of
    // the main window, and the window manager stacks and focuses it as new.
    fl_disable_transient_for = 1;
    box.show();
    fl_disable_transient_for = 0;
    // Like a Windows message box: a title bar with a close button, fixed size.
    WriteFrameHints(fl_display, fl_xid(&box), FrameFunctions{}, box.x(), box.y(), w, h);
    WriteTitle(fl_display, fl_xid(&box), title);
    ok->take_focus();
    while (box.shown())
        Fl::wait();
}

} // namespace tk::fltk
