// The window's layout on the screen, held against the hand-written table of
// tests/data/window_layout.tsv (not the program's own table): every control
// where the table puts it, in its font, labels exactly as large as their text
// measures through Xft plus one pixel, the schematic fitted into its area with
// button-face bands.
#include "CalculatorPage.h"
#include "XftExtent.h"
#include "tests/support/WindowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::TCalculatorPage;
using e2e::TImage;
using e2e::TRect;
using e2e::TRgb;

// One line of the probe build: where a component ended up and in what font.
struct TProbed {
    std::string Name, Kind;
    TRect Rect;
    std::string Face;
    int FontHeight = 0, Charset = 0, Style = 0;
    std::string Text;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        f.push_back(field);
    if (!line.empty() && line.back() == '\t')
        f.emplace_back();
    return f;
}

// The windowed components in the order the program created them.
std::vector<TProbed> Probe() {
    std::string out;
    EXPECT_EQ(e2e::RunTool({e2e::ProbePath()}, &out), 0);
    std::vector<TProbed> probed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() != 11) {
            ADD_FAILURE() << "probe line: " << line;
            continue;
        }
        probed.push_back({f[0],
                          f[1],
                          {std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])},
                          f[6],
                          std::stoi(f[7]),
                          std::stoi(f[8]),
                          std::stoi(f[9]),
                          f[10]});
    }
    return probed;
}

// The faces the Linux build draws the Windows ones with: "MS Sans Serif" and
// "Arial" are not on Linux, and Liberation Sans stands in for both
// (docs/INSTALL.md).
std::string LinuxFace(const std::string& windowsFace) {
    const std::map<std::string, std::string> faces{{"MS Sans Serif", "Liberation Sans"},
                                                   {"Arial", "Liberation Sans"}};
    return faces.at(windowsFace);
}

// Where the table says a control is; a label as large as its text (the shown
// one where the table leaves the wording free) plus one pixel each way.
TRect Expected(const TWindowControl& row, const std::string& shownText) {
    if (!row.IsLabel())
        return {row.Left, row.Top, row.Width, row.Height};
    const e2e::TExtent extent = e2e::XftExtent(LinuxFace(row.Face), row.EmPixels(),
                                               row.TextIsFree() ? shownText : row.Text);
    return {row.Left, row.Top, extent.Width + 1, extent.Height + 1};
}

std::map<std::string, TRect> ExpectedRects(const std::vector<TProbed>& probed) {
    std::map<std::string, std::string> shown;
    for (const TProbed& p : probed)
        shown[p.Name] = p.Text;
    std::map<std::string, TRect> rects;
    for (const TWindowControl& row : WindowLayout())
        rects[row.Name] = Expected(row, shown[row.Name]);
    return rects;
}

bool IsWhite(const TRgb& p) {
    return p.R == 255 && p.G == 255 && p.B == 255;
}

TEST(LayoutScreenTest, ControlsSitWhereTheTableSays) {
    const std::vector<TProbed> probed = Probe();
    const std::vector<TWindowControl>& rows = WindowLayout();
    ASSERT_EQ(probed.size(), 1 + rows.size());
    EXPECT_EQ(probed[0].Name, "MainForm");
    EXPECT_EQ(probed[0].Rect.Width, 917);
    EXPECT_EQ(probed[0].Rect.Height, 748);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TWindowControl& row = rows[i];
        const TProbed& got = probed[i + 1];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(got.Name, row.Name); // created in the table's order
        EXPECT_EQ(got.Kind, row.Kind);
        EXPECT_EQ(got.Face, row.Face);
        EXPECT_EQ(got.FontHeight, -row.EmPixels());
        EXPECT_EQ(got.Charset, row.Charset);
        EXPECT_EQ(got.Style, 0);
        if (row.IsLabel()) {
            if (row.TextIsFree()) {
                EXPECT_FALSE(got.Text.empty());
            } else {
                EXPECT_EQ(got.Text, row.Text);
            }
        } else if (row.Kind == "button") {
            EXPECT_EQ(got.Text, row.Text);
        }
        const TRect want = Expected(row, got.Text);
        EXPECT_EQ(got.Rect.Left, want.Left);
        EXPECT_EQ(got.Rect.Top, want.Top);
        EXPECT_EQ(got.Rect.Width, want.Width);
        EXPECT_EQ(got.Rect.Height, want.Height);
    }
}

TEST(LayoutScreenTest, TheScreenShowsTheLayout) {
    const std::vector<TProbed> probed = Probe();
    const std::map<std::string, TRect> want = ExpectedRects(probed);
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    const TImage shot = page.Grab(TRect{0, 0, 917, 748});
    ASSERT_EQ(shot.Width, 917);
    const TRgb face = shot.At(2, 2); // the window's own background: button face
    EXPECT_EQ(face, (TRgb{240, 240, 240}));

    // Pixels of other controls may lie around a control; ink is judged only
    // where the table puts no other control.
    auto inOtherControl = [&](const std::string& self, int x, int y) {
        for (const auto& [name, r] : want)
            if (name != self && r.Contains(x, y))
                return true;
        return false;
    };

    for (const TWindowControl& e : WindowLayout()) {
        SCOPED_TRACE(e.Name);
        const TRect r = want.at(e.Name);
        const int midY = r.Top + r.Height / 2;
        const int midX = r.Left + r.Width / 2;
        if (e.Kind == "edit" || e.Kind == "button") {
            // Exactly the rectangle: background right outside, the frame on it.
            EXPECT_EQ(shot.At(r.Left - 1, midY), face);
            EXPECT_EQ(shot.At(r.Right(), midY), face);
            EXPECT_EQ(shot.At(midX, r.Top - 1), face);
            EXPECT_EQ(shot.At(midX, r.Bottom()), face);
            EXPECT_NE(shot.At(r.Left, midY), face);
            EXPECT_NE(shot.At(midX, r.Top), face);
            if (e.Kind == "edit") { // empty boxes in the window colour
                EXPECT_TRUE(IsWhite(shot.At(r.Right() - 5, midY)));
            }
        } else if (e.IsLabel()) {
            // Ink inside the expected rectangle, none in 6 pixels around it,
            // and the text begins at its left edge.
            int inside = 0, outside = 0, firstInkX = shot.Width;
            for (int y = r.Top - 6; y < r.Bottom() + 6; ++y)
                for (int x = r.Left - 6; x < r.Right() + 6; ++x) {
                    if (x < 0 || y < 0 || x >= shot.Width || y >= shot.Height)
                        continue;
                    if (shot.At(x, y) == face)
                        continue;
                    if (r.Contains(x, y)) {
                        ++inside;
                        firstInkX = std::min(firstInkX, x);
                    } else if (!inOtherControl(e.Name, x, y)) {
                        ++outside;
                    }
                }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(outside, 0);
            EXPECT_LE(firstInkX - r.Left, 3);
        } else {
            // 343 x 159 fitted into 260 x 125: drawn at (0, 2)-(260, 123),
            // rows 0-1 and 123-124 in the button face.
            int white = 0;
            for (int x = r.Left; x < r.Right(); ++x) {
                for (int y : {r.Top, r.Top + 1, r.Top + 123, r.Top + 124})
                    EXPECT_EQ(shot.At(x, y), face) << x << "," << y;
                white += IsWhite(shot.At(x, r.Top + 2)) ? 1 : 0;
            }
            EXPECT_GT(white, r.Width * 9 / 10); // the schematic's first row: its white ground
            EXPECT_EQ(shot.At(r.Left - 1, midY), face);
            EXPECT_EQ(shot.At(r.Right(), midY), face);
            int dark = 0;
            for (int y = r.Top + 2; y < r.Top + 123; ++y)
                for (int x = r.Left; x < r.Right(); ++x) {
                    const TRgb& p = shot.At(x, y);
                    dark += (p.R < 100 && p.G < 100 && p.B < 100) ? 1 : 0;
                }
            EXPECT_GT(dark, 500); // its black lines
        }
    }
    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

} // namespace
