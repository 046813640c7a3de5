// rectifier-probe (tests only): builds the calculator window exactly as the
// program does, prints where every windowed component ended up (labels at the
// size their text measured) and ends without waiting for the user. One line
// per component in the order the scheme created them, tab-separated: name,
// kind, left, top, width, height, font face, font height (negative: the em in
// pixels), character set, font style, text (UTF-8). The main window's line
// gives its client size.
#include "app/Process.h"
#include "app/ndMainForm_1237C90.h"
#include "controls/Win.h"
#include "text/Cp1251.h"
#include "toolkit/Toolkit.h"

#include <cstdio>

namespace {

const char* KindName(tk::Kind kind) {
    switch (kind) {
    case tk::Kind::Window:
        return "window";
    case tk::Kind::Edit:
        return "edit";
    case tk::Kind::Label:
        return "label";
    case tk::Kind::Button:
        return "button";
    case tk::Kind::PaintBox:
        return "picture";
    }
    return "?";
}

void PrintAndQuit(TClassMainForm_1237C90& scheme) {
    for (const auto& component : scheme.Components()) {
        const TNDWin* windowed = scheme.FindWindowed(component.Name);
        if (!windowed || !windowed->Control)
            continue;
        const tk::Control& c = *windowed->Control;
        const bool window = c.GetKind() == tk::Kind::Window;
        const tk::FontSpec font = c.Font();
        std::printf("%s\t%s\t%d\t%d\t%d\t%d\t%s\t%d\t%d\t%d\t%s\n", component.Name,
                    KindName(c.GetKind()), c.Left(), c.Top(), window ? c.ClientWidth() : c.Width(),
                    window ? c.ClientHeight() : c.Height(), Cp1251ToUtf8(font.name).c_str(),
                    font.height, font.charset, font.style, Cp1251ToUtf8(c.GetText()).c_str());
    }
    std::fflush(stdout);
    // The loop ends at once; the window is shown and torn down as usual.
    tk::CreateBackend().App().Quit();
}

} // namespace

int main(int argc, char** argv) {
    TProgramOptions options;
    options.SchemeBuilt = &PrintAndQuit;
    return RunProcess(argc, argv, options);
}
