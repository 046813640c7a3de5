// Fonts of the FLTK peer: the Windows face names the program asks for are
// mapped to faces that Debian ships (core::StandardFace), then measured and
// drawn through Xft.
#include "text/Cp1251.h"
#include "toolkit/fltk/FltkPeer.h"
#include "toolkit/model/Faces.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <deque>
#include <map>
#include <string>

namespace tk::fltk {

namespace {

// The fonts FLTK has been given: a slot per (face, bold, italic), and the
// UTF-8 names of faces outside the table. FLTK keeps the name pointers, so
// they live as long as the program.
class FontRegistry {
  public:
    static FontRegistry& Get() {
        static FontRegistry registry;
        return registry;
    }

    Fl_Font Slot(const Text& windowsName, bool bold, bool italic) {
        // FLTK's Xft names start with a style letter: ' ' plain, B, I, P bold italic.
        const char prefix = bold ? (italic ? 'P' : 'B') : (italic ? 'I' : ' ');
        std::string key = std::string(1, prefix) + LinuxFace(windowsName);
        if (auto it = slots_.find(key); it != slots_.end())
            return it->second;
        names_.push_back(key);
        const Fl_Font slot = next_++;
        Fl::set_font(slot, names_.back().c_str());
        slots_.emplace(key, slot);
        return slot;
    }

  private:
    std::string LinuxFace(const Text& windowsName) {
        if (const std::string_view face = core::StandardFace(windowsName); !face.empty())
            return std::string(face);
        // Any other name goes to fontconfig as it is, which finds the nearest face.
        return Cp1251ToUtf8(windowsName);
    }

    std::deque<std::string> names_;
    std::map<std::string, Fl_Font> slots_;
    Fl_Font next_ = FL_FREE_FONT;
};

// Draws one line of UTF-8 text with its top-left corner at (x, y), underline
// and strike-out included. No character is special.
void DrawTextLine(const FontSpec& font, const std::string& utf8, int x, int y) {
    const FlFont f = MapFont(font);
    fl_font(f.face, f.size);
    const int ascent = fl_height() - fl_descent();
    const int baseline = y + ascent;
    // The plain drawing call: no '@' symbols, no '&' underlines.
    fl_draw(utf8.c_str(), static_cast<int>(utf8.size()), x, baseline);
    if (font.style & (fs::Underline | fs::StrikeOut)) {
        const int w =
            static_cast<int>(std::ceil(fl_width(utf8.c_str(), static_cast<int>(utf8.size()))));
        if (font.style & fs::Underline)
            fl_xyline(x, baseline + 1, x + w - 1);
        if (font.style & fs::StrikeOut)
            fl_xyline(x, baseline - ascent / 3, x + w - 1);
    }
}

} // namespace

FlFont MapFont(const FontSpec& font) {
    FlFont f;
    f.face = FontRegistry::Get().Slot(font.name, (font.style & fs::Bold) != 0,
                                      (font.style & fs::Italic) != 0);
    f.size = static_cast<Fl_Fontsize>(core::EmPixels(font));
    return f;
}

void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w, std::int32_t& h) {
    EnsureDisplay();
    const FlFont f = MapFont(font);
    fl_font(f.face, f.size);
    const std::string utf8 = Cp1251ToUtf8(text);
    w = static_cast<int>(std::ceil(fl_width(utf8.c_str(), static_cast<int>(utf8.size()))));
    h = fl_height();
}

int LineHeight(const FontSpec& font) {
    int w = 0, h = 0;
    MeasureText(font, "A", w, h);
    return h;
}

void DrawLines(const FontSpec& font, const std::vector<Text>& lines, int x, int y, int width,
               TextAlign align) {
    const int step = LineHeight(font);
    for (const Text& line : lines) {
        int lw = 0, lh = 0;
        MeasureText(font, line, lw, lh);
        int lx = x;
        if (align == TextAlign::Right)
            lx = x + width - lw;
        else if (align == TextAlign::Center)
            lx = x + (width - lw) / 2;
        DrawTextLine(font, Cp1251ToUtf8(line), lx, y);
        y += step;
    }
}

std::vector<Text> WrapWords(const FontSpec& font, const Text& text, int width) {
    std::vector<Text> lines;
    Text line;
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t j = text.find(' ', i);
        if (j == Text::npos)
            j = text.size();
        const Text word = text.substr(i, j - i);
        Text candidate = line.empty() ? word : line + " " + word;
        int w = 0, h = 0;
        MeasureText(font, candidate, w, h);
        if (w > width && !line.empty()) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = j + 1;
    }
    lines.push_back(line);
    return lines;
}

} // namespace tk::fltk
