/*
 * Measures a line of UTF-8 text by opening the face at the pixel size, asking Xft for the extents
 * and closing the font again.
 */
#include "XftExtent.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace e2e {

TExtent XftExtent(const std::string& face, int pixels, const std::string& utf8) {
    // Opened once and kept for later calls; a failed open is kept too, so those calls throw as
    // well.
    static Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("XftExtent: no X display");
    XftFont* font =
        XftFontOpen(display, DefaultScreen(display), XFT_FAMILY, XftTypeString, face.c_str(),
                    XFT_PIXEL_SIZE, XftTypeDouble, static_cast<double>(pixels), nullptr);
    if (!font)
        throw std::runtime_error("XftExtent: cannot open " + face);
    XGlyphInfo info{};
    XftTextExtentsUtf8(display, font, reinterpret_cast<const FcChar8*>(utf8.data()),
                       static_cast<int>(utf8.size()), &info);
    // xOff is the pen advance, not the inked width, so trailing spaces count.
    const TExtent extent{info.xOff, font->ascent + font->descent};
    XftFontClose(display, font);
    return extent;
}

} // namespace e2e
