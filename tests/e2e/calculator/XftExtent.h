// The one-line extent of a text in a face at a pixel size, measured through
// Xft on the test's own display connection: what the X server's font machinery
// says the text needs, without going through the program's font code.
#pragma once

#include <string>

namespace e2e {

struct TExtent {
    int Width = 0;  // the advance of the whole line, pixels
    int Height = 0; // the font's ascent plus descent
};

// Throws std::runtime_error when there is no display or the face will not open.
TExtent XftExtent(const std::string& face, int pixels, const std::string& utf8);

} // namespace e2e
