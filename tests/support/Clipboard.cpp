/*
 * Drives the clipboard by running xclip through RunTool and polling with WaitFor; a text counts as
 * arrived only once a read gives it back.
 */
#include "Clipboard.h"

#include "Spawn.h"
#include "Wait.h"

namespace e2e {

bool ReadClipboard(std::string& text) {
    // RunTool appends to its output, so a poll that reads again into the same string must empty it
    // first.
    text.clear();
    return RunTool({"xclip", "-o", "-selection", "clipboard"}, &text) == 0;
}

std::string Clipboard() {
    std::string text;
    return ReadClipboard(text) ? text : std::string();
}

bool OfferClipboard(const std::string& bytes, double seconds) {
    // The exit code is not used here; reading the same bytes back decides.
    RunTool({"xclip", "-selection", "clipboard", "-i"}, nullptr, &bytes);
    std::string text;
    return WaitFor([&] { return ReadClipboard(text) && text == bytes; }, seconds);
}

bool ResetClipboard(double seconds) {
    return OfferClipboard(kClipboardMarker, seconds);
}

std::optional<std::string> WaitForCopy(double seconds) {
    std::string text;
    if (!WaitFor([&] { return ReadClipboard(text) && text != kClipboardMarker; }, seconds))
        return std::nullopt;
    return text;
}

std::optional<std::string> CopyBy(const std::function<void()>& copy, double seconds) {
    if (!ResetClipboard())
        return std::nullopt;
    copy();
    return WaitForCopy(seconds);
}

} // namespace e2e
