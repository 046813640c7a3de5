// rectifier-probe (tests only): builds the calculator window exactly as the
// program does, prints where every control ended up (labels at the size
// their text measured) and ends without waiting for the user. One line per
// component: name, left, top, width, height, separated by tabs; the main
// window's line gives its client size.
#include "app/Layout.h"
#include "app/Process.h"
#include "app/ndMainForm_1237C90.h"
#include "toolkit/Toolkit.h"

#include <cstdio>

namespace {

void PrintAndQuit(TClassMainForm_1237C90& scheme) {
    tk::Control& window = *scheme.MainForm->Control;
    std::printf("MainForm\t%d\t%d\t%d\t%d\n", window.Left(), window.Top(), window.ClientWidth(),
                window.ClientHeight());
    for (const TLayoutEntry& e : kLayout) {
        const tk::Control& c = *scheme.FindWindowed(e.Name)->Control;
        std::printf("%s\t%d\t%d\t%d\t%d\n", e.Name, c.Left(), c.Top(), c.Width(), c.Height());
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
