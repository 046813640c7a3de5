// The window's layout on the screen: every control where the layout table
// puts it, labels at the size their text measured and clear of the boxes,
// the schematic fitted into its area with button-face bands.
#include "CalculatorPage.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using e2e::TCalculatorPage;
using e2e::TImage;
using e2e::TRect;
using e2e::TRgb;

// Where the probe build says each control is (client coordinates).
std::map<std::string, TRect> Measured() {
    std::string out;
    EXPECT_EQ(e2e::RunTool({e2e::ProbePath()}, &out), 0);
    std::map<std::string, TRect> rects;
    std::istringstream lines(out);
    for (std::string name; lines >> name;) {
        TRect r;
        lines >> r.Left >> r.Top >> r.Width >> r.Height;
        rects[name] = r;
    }
    return rects;
}

bool IsWhite(const TRgb& p) {
    return p.R == 255 && p.G == 255 && p.B == 255;
}

TEST(LayoutScreenTest, ControlsSitWhereTheTableSays) {
    const std::map<std::string, TRect> m = Measured();
    ASSERT_EQ(m.size(), 1 + kLayoutCount);
    EXPECT_EQ(m.at("MainForm").Width, kMainFormWidth);
    EXPECT_EQ(m.at("MainForm").Height, kMainFormHeight);
    for (const TLayoutEntry& e : kLayout) {
        SCOPED_TRACE(e.Name);
        const TRect& r = m.at(e.Name);
        EXPECT_EQ(r.Left, e.Left);
        EXPECT_EQ(r.Top, e.Top);
        if (e.Kind != TLayoutKind::Label) {
            EXPECT_EQ(r.Width, e.Width);
            EXPECT_EQ(r.Height, e.Height);
            continue;
        }
        // A label is as large as its text, on one line, and stays clear of
        // every box, the button and the picture.
        EXPECT_GT(r.Width, 1);
        EXPECT_GT(r.Height, 1);
        EXPECT_LE(r.Height, e.Font.Size * 2 + 8);
        EXPECT_LE(r.Right(), kMainFormWidth);
        for (const TLayoutEntry& other : kLayout) {
            if (other.Kind != TLayoutKind::Label) {
                EXPECT_FALSE(r.Intersects(m.at(other.Name))) << "overlaps " << other.Name;
            }
        }
    }
}

TEST(LayoutScreenTest, TheScreenShowsTheLayout) {
    const std::map<std::string, TRect> m = Measured();
    ASSERT_EQ(m.size(), 1 + kLayoutCount);
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    const TImage shot = page.Grab(TRect{0, 0, kMainFormWidth, kMainFormHeight});
    ASSERT_EQ(shot.Width, kMainFormWidth);
    const TRgb face = shot.At(2, 2); // the window's own background: button face
    EXPECT_EQ(face, (TRgb{240, 240, 240}));

    // Pixels of other controls may lie around a control; ink is judged only
    // where no control of the table is.
    auto inAnyControl = [&](int x, int y) {
        for (const auto& [name, r] : m)
            if (name != "MainForm" && r.Contains(x, y))
                return true;
        return false;
    };

    for (const TLayoutEntry& e : kLayout) {
        SCOPED_TRACE(e.Name);
        const TRect r = m.at(e.Name);
        const int midY = r.Top + r.Height / 2;
        const int midX = r.Left + r.Width / 2;
        switch (e.Kind) {
        case TLayoutKind::Edit:
        case TLayoutKind::Button: {
            // Exactly the rectangle: background right outside, the frame on it.
            EXPECT_EQ(shot.At(r.Left - 1, midY), face);
            EXPECT_EQ(shot.At(r.Right(), midY), face);
            EXPECT_EQ(shot.At(midX, r.Top - 1), face);
            EXPECT_EQ(shot.At(midX, r.Bottom()), face);
            EXPECT_NE(shot.At(r.Left, midY), face);
            EXPECT_NE(shot.At(midX, r.Top), face);
            if (e.Kind == TLayoutKind::Edit) { // empty boxes in the window colour
                EXPECT_TRUE(IsWhite(shot.At(r.Right() - 5, midY)));
            }
            break;
        }
        case TLayoutKind::Label: {
            // Ink inside the measured rectangle, none around it.
            int inside = 0, outside = 0;
            for (int y = r.Top - 6; y < r.Bottom() + 6; ++y)
                for (int x = r.Left - 6; x < r.Right() + 6; ++x) {
                    if (x < 0 || y < 0 || x >= shot.Width || y >= shot.Height)
                        continue;
                    if (shot.At(x, y) == face)
                        continue;
                    if (r.Contains(x, y))
                        ++inside;
                    else if (!inAnyControl(x, y))
                        ++outside;
                }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(outside, 0);
            break;
        }
        case TLayoutKind::Picture: {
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
            break;
        }
        }
    }
    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

} // namespace
