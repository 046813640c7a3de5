#include "app/Program.h"

#include "app/CommandLine.h"
#include "app/DeferredInit.h"
#include "app/ndMainForm.h"
#include "app/ndMainForm_1237C90.h"
#include "controls/Win.h"
#include "err/err.h"
#include "share/Share.h"
#include "toolkit/Toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

namespace {

void MuteLinks() {
    DisableLinks();
}

// The modules started so far, in order of start-up.
std::vector<const TModule*> Started;

// Set once a report is under way: an exception that escapes from there can
// only come from an exit hook that returns by throwing (tests).
bool Reporting = false;

// "Сделано в Nodra."
constexpr const char* kInfoText = "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 Nodra.";
constexpr const char* kInfoCaption = "Nodra Info";

void ShowBoxOrPrint(const std::string& text, const char* caption, tk::MsgIcon icon) {
    try {
        tk::CreateBackend().ShowMessageBox(text, caption, icon);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: %s\n", caption[0] ? caption : "Error", text.c_str());
    }
}

void ShowReportBox(const std::string& text) {
    // No caption of its own: the box shows the default one, "Error".
    ShowBoxOrPrint(text, "", tk::MsgIcon::Error);
}

void ShowFallbackBox(const std::string& text) {
    ShowBoxOrPrint(text, "Error", tk::MsgIcon::Plain);
}

[[noreturn]] void ExitAfterShutdown(int exitCode) {
    StopModules();
    std::fflush(nullptr);
    // Not std::exit: the report may be shown from inside a toolkit callback,
    // and static destructors must not tear the toolkit down under it.
    std::_Exit(exitCode);
}

} // namespace

const std::array<TModule, 5> kProgramModules = {{
    {"DeferredInit", nullptr, &FreeDeferredInit},
    {"Share", &MuteLinks, nullptr},
    {"Win", &StartControlUnit, &StopControlUnit},
    {"ndMainForm", &StartMainFormModule, &StopMainFormModule},
    {"err", &StartErrorModule, &StopErrorModule},
}};

void StartModules(std::span<const TModule> modules) {
    for (const TModule& m : modules) {
        Started.push_back(&m);
        if (m.Start)
            m.Start();
    }
}

void StopModules() {
    while (!Started.empty()) {
        const TModule* m = Started.back();
        Started.pop_back();
        if (m->Stop)
            m->Stop();
    }
}

void ShowInfoBox() {
    tk::CreateBackend().ShowMessageBox(kInfoText, kInfoCaption, tk::MsgIcon::Plain);
}

void ReportException(std::exception_ptr e) {
    if (Reporting)
        std::rethrow_exception(e);
    Reporting = true;
    try {
        try {
            std::rethrow_exception(e);
        } catch (const Exception&) {
            throw;
        } catch (const std::bad_alloc&) {
            RunError(1, nullptr);
        } catch (const std::exception& other) {
            throw Exception(0, std::string(other.what()));
        } catch (...) {
            throw Exception(0, std::string());
        }
    } catch (const Exception& report) {
        HandleUnhandled(report);
    }
}

void InstallWindowReporting() {
    ShowReportHook = &ShowReportBox;
    ShowFallbackHook = &ShowFallbackBox;
    ExitHook = &ExitAfterShutdown;
}

int RunProgram(std::string_view commandLine, const TProgramOptions& options) {
    Reporting = false;
    try {
        StartModules(options.Modules);
        tk::Backend& toolkit = tk::CreateBackend();
        // Exceptions from the program's callbacks stop where the toolkit
        // called in; none unwinds through the toolkit's event loop.
        toolkit.SetExceptionHandler(&ReportException);
        if (IsInfoSwitch(commandLine)) {
            ShowInfoBox();
        } else {
            SchemeInstance = new TClassMainForm_1237C90();
            if (options.SchemeBuilt)
                options.SchemeBuilt(*SchemeInstance);
            SchemeInstance->MainForm->Start();
            tk::Application& app = toolkit.App();
            app.Run();
            // Every native window goes first; the components then leave them alone.
            app.Terminate();
            delete SchemeInstance;
            SchemeInstance = nullptr;
        }
    } catch (...) {
        ReportException(std::current_exception());
    }
    StopModules();
    return 0;
}
