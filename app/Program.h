// The frame of the window program: module start-up and shutdown in their
// fixed order, the information switch, the scheme, the start step, the
// message loop and the teardown, and the window program's way of showing
// reports. The process set-up around it (floating-point word, fault trap)
// is Process.h; main() only calls that.
#pragma once

#include <array>
#include <exception>
#include <span>
#include <string_view>

class TClassMainForm_1237C90;

// A module's start-up and shutdown routines (either may be none).
struct TModule {
    const char* Name;
    void (*Start)();
    void (*Stop)();
};

// In order of start-up: the deferred-initialisation list, the links (mute),
// the control unit, the main window's module, the error module.
extern const std::array<TModule, 5> kProgramModules;

// Starts the modules in order; each one counts as started before its routine
// runs, so a failing start-up is still shut down.
void StartModules(std::span<const TModule> modules);
// Shuts the started modules down in reverse order, each at most once; safe
// to call again (a fault during shutdown ends up here a second time).
void StopModules();

struct TProgramOptions {
    std::span<const TModule> Modules = kProgramModules;
    // Called once the scheme is built, before the start step.
    void (*SchemeBuilt)(TClassMainForm_1237C90& scheme) = nullptr;
};

// Runs the program on a command line (BuildCommandLine's form) and answers
// the exit code of a normal end (0). An exception that nobody handles, here
// or in a callback of the toolkit, is reported and ends the process through
// the error module (exit code 1, or the fallback's code).
int RunProgram(std::string_view commandLine, const TProgramOptions& options = {});

// The information box of the "/ih" switch.
void ShowInfoBox();

// Reports any exception the way the error module reports an Exception: a
// memory failure as run-time error 1, another exception by its text. Does
// not return unless the exit hook throws (tests), which is passed on.
[[noreturn]] void ReportException(std::exception_ptr e);

// The error module's outputs for the window program: the report in an error
// box (caption "Error"), the fallback in a plain box captioned "Error", and
// ending the process after module shutdown. A box that cannot be shown (no
// display) writes its text to stderr instead.
void InstallWindowReporting();
