// Fonts of the FLTK peer: the Windows face names the program asks for are
// mapped to faces that Debian ships, then measured and drawn through Xft.
// Sizes keep the Windows convention (negative height = em in pixels).
#include "text/Cp1251.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <strings.h>

namespace tk::fltk {

namespace {

// The one mapping table. "MS Sans Serif" is a bitmap face that Linux lacks;
// its replacement must not be wider, or the captions of a fixed layout run
// into the boxes beside them. Measured at a 13-pixel em (10 points at 96 dpi)
// with the calculator's longest captions, "Амплитуда входного напряжения"
// (the layout leaves it 236 px) and "Ёмкость конденсатора, не менее" (220 px
// before its box at x = 700):
//   Liberation Sans         203 / 201 px, line 15 px
//   PT Sans                 189 / 185 px, line 18 px
//   Liberation Sans Narrow  166 / 165 px, line 16 px
//   DejaVu Sans             237 / 231 px, line 17 px (runs into the box)
// Liberation Sans is the widest that fits, keeps the line height of the
// original, and is metric-compatible with Arial, so the title keeps its
// width too (315 px for the layout's 322). Tahoma, a little wider than Arial,
// gets it as well, to stay on the narrow side. Debian packages:
// fonts-liberation (Liberation *), fonts-dejavu-core (DejaVu Sans).
struct FaceMap {
    const char* windows;
    const char* face;
};
constexpr FaceMap kFaces[] = {
    {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},  {"MS Shell Dlg 2", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},        {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},     {"Arial Narrow", "Liberation Sans Narrow"},
    {"Verdana", "DejaVu Sans"},           {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},   {"Courier", "Liberation Mono"},
};
constexpr const char* kDefaultFace = "Liberation Sans"; // an empty face name: the system font

// The fonts FLTK has been given: a slot per (face, bold, italic), and the
// UTF-8 names of faces outside the table. FLTK keeps the name pointers, so
// they live as long as the program.
class FontRegistry {
  public:
    static FontRegistry& Get() {
        static FontRegistry registry;
        return registry;
    }

    Fl_Font Slot(const char* face, bool bold, bool italic) {
        // FLTK's Xft names start with a style letter: ' ' plain, B, I, P bold italic.
        const char prefix = bold ? (italic ? 'P' : 'B') : (italic ? 'I' : ' ');
        std::string key = std::string(1, prefix) + face;
        if (auto it = slots_.find(key); it != slots_.end())
            return it->second;
        names_.push_back(key);
        const Fl_Font slot = next_++;
        Fl::set_font(slot, names_.back().c_str());
        slots_.emplace(key, slot);
        return slot;
    }

    const char* OtherFace(const Text& windowsName) {
        auto [it, added] = others_.try_emplace(windowsName, Cp1251ToUtf8(windowsName));
        return it->second.c_str();
    }

  private:
    std::deque<std::string> names_;
    std::map<std::string, Fl_Font> slots_;
    Fl_Font next_ = FL_FREE_FONT;
    std::map<Text, std::string> others_;
};

} // namespace

const char* LinuxFace(const Text& windowsName) {
    if (windowsName.empty())
        return kDefaultFace;
    for (const FaceMap& f : kFaces)
        if (strcasecmp(windowsName.c_str(), f.windows) == 0)
            return f.face;
    // Any other name goes to fontconfig as it is, which finds the nearest face.
    return FontRegistry::Get().OtherFace(windowsName);
}

FlFont MapFont(const FontSpec& font) {
    FlFont f;
    f.face = FontRegistry::Get().Slot(LinuxFace(font.name), (font.style & fs::Bold) != 0,
                                      (font.style & fs::Italic) != 0);
    if (font.height < 0)
        f.size = static_cast<Fl_Fontsize>(-font.height);
    else if (font.height > 0) // a cell height: the em is about 87% of it in these faces
        f.size = static_cast<Fl_Fontsize>(std::lround(font.height / 1.15));
    else
        f.size = 11; // 8 points at 96 pixels per inch
    if (f.size < 1)
        f.size = 1;
    return f;
}

void MeasureText(const FontSpec& font, const Text& text, int& w, int& h) {
    EnsureDisplay();
    const FlFont f = MapFont(font);
    fl_font(f.face, f.size);
    const std::string utf8 = Cp1251ToUtf8(text);
    w = static_cast<int>(std::ceil(fl_width(utf8.c_str(), static_cast<int>(utf8.size()))));
    h = fl_height();
}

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

// Splits a caption into lines that fit `width` at word boundaries; a word
// longer than the width stays whole on its own line.
std::vector<std::string> WrapWords(const FontSpec& font, const Text& text, int width) {
    std::vector<std::string> lines;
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
            lines.push_back(Cp1251ToUtf8(line));
            line = word;
        } else {
            line = candidate;
        }
        i = j + 1;
    }
    lines.push_back(Cp1251ToUtf8(line));
    return lines;
}

} // namespace tk::fltk
