// The X clipboard in the real-window tests, through xclip. A copy is told
// apart from what the clipboard held before by a marker put there first:
// reading right after Ctrl+C could still see the old text.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace e2e {

// What ResetClipboard leaves; no box of the tests ever holds it.
inline constexpr const char* kClipboardMarker = "<<clipboard-unchanged>>";

// The clipboard's text; false when it could not be fetched (no owner yet, or
// the owner did not answer).
bool ReadClipboard(std::string& text);
// The clipboard's text, empty when it could not be fetched.
std::string Clipboard();
// Puts `bytes` on the clipboard (xclip stays behind to serve them); true
// once the clipboard gives them back within `seconds`.
bool OfferClipboard(const std::string& bytes, double seconds = 20.0);
// Puts the marker on the clipboard; false when it did not arrive in time.
bool ResetClipboard(double seconds = 20.0);
// Waits for a copy after ResetClipboard: the clipboard's text once it can be
// fetched and is no longer the marker, or nullopt after `seconds`.
std::optional<std::string> WaitForCopy(double seconds);
// The whole copy: the marker, then `copy` (the keys that copy), then the
// wait; nullopt when the marker did not arrive or nothing was copied.
std::optional<std::string> CopyBy(const std::function<void()>& copy, double seconds = 20.0);

} // namespace e2e
