// TNDImage: the fitted drawing, the bands, the stretch mode, auto-size and clicks.
#include "ControlsFixture.h"

#include "controls/ndImage.h"

#include <memory>

namespace {

using tk::headless::PaintOp;

// Makes a white bitmap of exactly w * h * 4 bytes, 218148 for the default 343 x 159. The factors
// are widened before they are multiplied, so the product is not formed in 32-bit signed
// arithmetic. The caller owns the result and can spoil it on purpose.
TBitmapHandle Schematic(std::int32_t w = 343, std::int32_t h = 159) {
    auto p = std::make_unique<tk::Pixels>();
    p->width = w;
    p->height = h;
    p->bgra.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0xFF);
    return p;
}

// Pictures are painted through the headless toolkit, which returns the paint operations as a list.
// The tests compare the order, rectangles, colours and modes in that list instead of looking at
// pixels.
class ImageTest : public ControlsTest {
  protected:
    // Built in the scheme's order: geometry, colour, flat, AutoSize,
    // PaintRoutine, bitmap, stretch mode, Init.
    std::unique_ptr<TNDImage> MakePicture(std::int32_t w, std::int32_t h, TBitmapHandle bitmap,
                                          std::uint8_t autoSize = 0) {
        auto p = std::make_unique<TNDImage>(Form);
        p->Left = 335;
        p->Top = 475;
        p->Width = w;
        p->Height = h;
        p->Color = tk::sys::BtnFace;
        p->Ctl3D = 1;
        MakeFontRec("MS Sans Serif", 8, 0, p->Font, 1, 0);
        p->AutoSize = autoSize;
        p->PaintRoutine = BindMethod<&TNDImage::DrawFitted>(*p);
        // The handle may be null. The picture then keeps the empty bitmap it was constructed with,
        // so Bitmap can be used either way.
        p->SetBitmapHandle(std::move(bitmap));
        p->SetSmoothStretch(true);
        p->Init();
        return p;
    }
};

} // namespace

TEST_F(ImageTest, DrawFittedKeepsTheProportionsAndFillsTheBands) {
    struct Row {
        const char* Name;
        std::int32_t W, H;
        std::vector<tk::Rect> Bands;
        tk::Rect Picture;
    };
    // Rectangles are left, top, right, bottom. For 260 x 125 the fitted height is 159 * 260 / 343,
    // about 120.5, which leaves about 4.5 pixels: two bands of 2, and the picture takes the
    // remaining 121. At 260 x 200 the bands are 40 each and the same picture gets 120, so the
    // bands are fixed first and the picture fills what is left.
    const Row rows[] = {
        {"the calculator's 260 x 125: width fitted, 2-pixel bands",
         260,
         125,
         {{0, 0, 260, 2}, {0, 123, 260, 125}},
         {0, 2, 260, 123}},
        {"400 x 125: height fitted",
         400,
         125,
         {{0, 0, 65, 125}, {335, 0, 400, 125}},
         {65, 0, 335, 125}},
        {"260 x 200: width fitted",
         260,
         200,
         {{0, 0, 260, 40}, {0, 160, 260, 200}},
         {0, 40, 260, 160}},
        {"exact proportions: no bands", 343, 159, {}, {0, 0, 343, 159}},
        {"twice the size: no bands", 686, 318, {}, {0, 0, 686, 318}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto p = MakePicture(r.W, r.H, Schematic());
        const std::vector<PaintOp> ops = Tk().Paint(*p->Control);
        // Two operations follow the bands: setting the stretch mode, then the draw. A wrong count
        // must end the test here, because the checks below index into the list.
        ASSERT_EQ(ops.size(), r.Bands.size() + 2);
        for (std::size_t i = 0; i < r.Bands.size(); ++i) {
            EXPECT_EQ(ops[i].what, PaintOp::What::Fill);
            EXPECT_EQ(ops[i].rect, r.Bands[i]);
            EXPECT_EQ(ops[i].color, tk::sys::BtnFace);
        }
        // The mode has to come before the draw, since it governs the stretching that follows it.
        EXPECT_EQ(ops[r.Bands.size()].what, PaintOp::What::StretchMode);
        EXPECT_EQ(ops[r.Bands.size()].mode, tk::stretch::HalfTone);
        const PaintOp& draw = ops.back();
        EXPECT_EQ(draw.what, PaintOp::What::Stretch);
        EXPECT_EQ(draw.rect, r.Picture);
        EXPECT_EQ(draw.bitmap, p->Bitmap.get());
    }
}

TEST_F(ImageTest, AnEmptyBitmapPaintsTheColourOnly) {
    struct Row {
        const char* Name;
        bool NullHandle;
    };
    const Row rows[] = {{"no handle (image not loaded)", true},
                        {"pixels that do not fit their size", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        TBitmapHandle handle;
        if (!r.NullHandle) {
            handle = Schematic();
            // Ten bytes cannot hold 343 x 159 pixels, so the bitmap must report itself empty
            // although it has a width and a height.
            handle->bgra.resize(10);
        }
        auto p = MakePicture(260, 125, std::move(handle));
        EXPECT_TRUE(p->Bitmap->Empty());
        const std::vector<PaintOp> ops = Tk().Paint(*p->Control);
        // One fill of the whole client area is expected, with no stretch mode and no draw after
        // it.
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].what, PaintOp::What::Fill);
        EXPECT_EQ(ops[0].rect, (tk::Rect{0, 0, 260, 125}));
        EXPECT_EQ(ops[0].color, tk::sys::BtnFace);
    }
}

TEST_F(ImageTest, ANullHandleKeepsTheBitmapItHas) {
    auto p = MakePicture(260, 125, Schematic());
    p->SetBitmapHandle(nullptr);
    // Null is ignored rather than taken as a request to clear, so the old width of 343 is still
    // there. A real handle then replaces the bitmap and its size.
    EXPECT_EQ(p->Bitmap->Width(), 343);
    p->SetBitmapHandle(Schematic(10, 20));
    EXPECT_EQ(p->Bitmap->Width(), 10);
    EXPECT_EQ(p->Bitmap->Height(), 20);
}

TEST_F(ImageTest, SmoothStretchChoosesTheStretchMode) {
    TNDImage p(Form);
    // A new picture starts at 0, which is neither of the two modes that SetSmoothStretch writes.
    EXPECT_EQ(p.StretchMode, 0);
    p.SetSmoothStretch(true);
    EXPECT_EQ(p.StretchMode, tk::stretch::HalfTone);
    p.SetSmoothStretch(false);
    EXPECT_EQ(p.StretchMode, tk::stretch::ColorOnColor);

    auto q = MakePicture(260, 125, Schematic());
    // MakePicture chose the smooth mode before Init. The switch made here afterwards still shows
    // in the next paint, unlike a change of Color, which comes too late after Init.
    q->SetSmoothStretch(false);
    const std::vector<PaintOp> ops = Tk().Paint(*q->Control);
    EXPECT_EQ(ops.back().mode, tk::stretch::ColorOnColor);
}

TEST_F(ImageTest, AutoSizeGivesTheControlTheBitmapsSize) {
    struct Row {
        const char* Name;
        std::uint8_t AutoSize;
        bool Bitmap;
        std::int32_t W, H;
    };
    // The layout asks for 260 x 125 in all three rows. It gives way when AutoSize is on and there
    // is a bitmap to take the size from.
    const Row rows[] = {
        {"auto-size", 1, true, 343, 159},
        {"fixed (the calculator)", 0, true, 260, 125},
        {"auto-size without a bitmap", 1, false, 260, 125},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto p = MakePicture(260, 125, r.Bitmap ? Schematic() : nullptr, r.AutoSize);
        EXPECT_EQ(p->Control->Width(), r.W);
        EXPECT_EQ(p->Control->Height(), r.H);
        EXPECT_EQ(p->Control->Left(), 335);
    }
}

TEST_F(ImageTest, TheBrushKeepsTheColourInitSaw) {
    auto p = MakePicture(260, 125, nullptr);
    p->Color = 0x000000FF; // after Init: does not reach the control
    const std::vector<PaintOp> ops = Tk().Paint(*p->Control);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].color, tk::sys::BtnFace);
}

TEST_F(ImageTest, AClickFiresNull) {
    auto p = MakePicture(260, 125, Schematic());
    TProbe clicks;
    clicks.Listen(p->ClickEvent);
    Tk().Click(*p->Control);
    ASSERT_EQ(clicks.Seen.size(), 1u);
    EXPECT_EQ(clicks.Seen[0].Kind, dtNull);
}

TEST_F(ImageTest, DestroyingThePictureDestroysItsControl) {
    auto p = MakePicture(260, 125, Schematic());
    // The raw pointer is used after the picture is gone. That works because the toolkit double
    // keeps the control object and marks it as no longer alive.
    tk::Control* c = p->Control;
    p.reset();
    EXPECT_FALSE(c->Alive());
}
