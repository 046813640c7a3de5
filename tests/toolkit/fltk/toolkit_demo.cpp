// A small program of the toolkit alone, for manual checks and for its
// real-window test: a fixed-size window with a label, two edit boxes, a push
// button that shows a message box, and a paint box with a stretched bitmap.
// It reports what happens on standard output, one line per event, which is
// what the test reads ("change edit1 12.5", "focus edit2", "close", ...).
#include "text/Cp1251.h"
#include "toolkit/Toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Program texts are Windows-1251; these literals are UTF-8 source text.
tk::Text T(const char* utf8) {
    return Utf8ToCp1251(utf8);
}

void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A 343 x 159 picture with black lines on white, to watch the stretching.
tk::Pixels Picture() {
    tk::Pixels p;
    p.width = 343;
    p.height = 159;
    p.bgra.assign(static_cast<std::size_t>(p.width * p.height) * 4u, 255);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool line =
                x % 40 == 0 || y % 40 == 0 || x == y || x == p.width - 1 || y == p.height - 1;
            if (line) {
                auto* px = &p.bgra[static_cast<std::size_t>(y * p.width + x) * 4u];
                px[0] = px[1] = px[2] = 0;
            }
        }
    return p;
}

tk::Pixels Icon() {
    tk::Pixels p;
    p.width = p.height = 32;
    p.bgra.assign(32 * 32 * 4, 255);
    for (int i = 4; i < 28; ++i)
        for (int t = -2; t <= 2; ++t) {
            auto* px = &p.bgra[static_cast<std::size_t>((i * 32) + i + t) * 4u];
            px[0] = 40, px[1] = 40, px[2] = 40;
        }
    return p;
}

} // namespace

int main() {
    tk::Backend& tk = tk::CreateBackend();
    tk.SetExceptionHandler([](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            Say(std::string("exception ") + x.what());
        }
        std::exit(3);
    });

    tk::Application& app = tk.App();
    app.SetTitle(T("Проверка набора"));
    tk::Window* w = tk.NewWindow(nullptr, T("Проверка набора"));
    // A fixed dialog frame: caption, no sizing frame, no boxes.
    w->SetStyle((w->Style() & ~0xC70000u) | tk::ws::Caption);
    w->SetExStyle(w->ExStyle() | tk::wsx::WindowEdge);
    w->SetPosition(100, 80);
    w->SetSize(480, 300);
    w->SetColor(tk::sys::BtnFace);
    w->SetIcon(Icon());
    w->SetOnMessage([](tk::Control&, tk::Message& m, std::intptr_t&) {
        if (m.id == tk::wm::Activate)
            Say("activate " + std::to_string(m.wParam & 0xFFFF));
        if (m.id == tk::wm::Close)
            Say("close");
        return false;
    });

    tk::Label* label = tk.NewLabel(*w, T("Имя & фамилия @-> 100%"));
    label->SetFontName("MS Sans Serif");
    label->SetFontHeight(-13);
    label->SetAutoSize(true);
    label->SetPosition(20, 22);

    tk::Edit* edits[2];
    for (int i = 0; i < 2; ++i) {
        tk::Edit* e = tk.NewEdit(*w, false, false);
        e->SetPosition(200, 20 + 40 * i);
        e->SetSize(150, 20);
        e->SetFontName("MS Sans Serif");
        e->SetFontHeight(-11);
        const std::string name = "edit" + std::to_string(i + 1);
        e->SetOnChange(
            [e, name](tk::Control&) { Say("change " + name + " " + Cp1251ToUtf8(e->GetText())); });
        e->SetOnMessage([name](tk::Control&, tk::Message& m, std::intptr_t&) {
            if (m.id == tk::wm::SetFocus)
                Say("focus " + name);
            return false;
        });
        edits[i] = e;
    }

    tk::Button* button = tk.NewButton(*w, T("Сообщение"));
    button->SetPosition(200, 100);
    button->SetSize(130, 35);
    button->SetFontName("MS Sans Serif");
    button->SetFontHeight(-16);
    button->SetStyle(button->Style() | tk::ws::MultiLine);
    button->SetOnMessage([](tk::Control&, tk::Message& m, std::intptr_t&) {
        if (m.id == tk::wm::SetFocus)
            Say("focus button");
        return false;
    });
    button->SetOnClick([&tk](tk::Control&) {
        Say("click");
        tk.ShowMessageBox(T("Привет, мир!"), T("Демо"), tk::MsgIcon::Info);
        Say("box closed");
    });

    auto bitmap = tk.NewBitmap();
    bitmap->TakePixels(Picture());
    tk::PaintBox* box = tk.NewPaintBox(*w);
    box->SetPosition(20, 160);
    box->SetSize(260, 125);
    box->SetOnPaint([&bitmap](tk::Control& c, tk::Canvas& canvas) {
        canvas.FillRect({0, 0, c.Width(), c.Height()}, tk::sys::BtnFace);
        canvas.SetStretchMode(tk::stretch::HalfTone);
        canvas.StretchDraw(*bitmap, {0, 2, 260, 123});
    });

    tk::Label* dpi = tk.NewLabel(*w, "dpi " + std::to_string(tk.ScreenDpiY()));
    dpi->SetAutoSize(true);
    dpi->SetPosition(300, 160);

    w->EnableTabNavigation();
    w->CreateStep();
    w->SetVisible(true);
    Say("label " + std::to_string(label->Width()) + "x" + std::to_string(label->Height()));
    Say("shown");
    app.Run();
    app.Terminate();
    (void)edits;
    Say("exit");
    return 0;
}
