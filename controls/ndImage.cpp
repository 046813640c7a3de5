// TNDImage: the picture's bitmap, stretch mode and fitted drawing.
#include "controls/ndImage.h"

#include "share/Extended.h"

namespace {

// Nearest integer, ties to even, as the extended arithmetic rounds.
std::int32_t Nearest(TExtended x) {
    return static_cast<std::int32_t>(x.RoundToInteger().ToInt64());
}

} // namespace

TNDImage::TNDImage(tk::Control* parent) : TNDWin(parent), Bitmap(Toolkit().NewBitmap()) {}

TNDImage::~TNDImage() {
    Bitmap.reset();
}

void TNDImage::SetBitmapHandle(TBitmapHandle handle) {
    if (handle && Bitmap)
        Bitmap->TakePixels(std::move(*handle));
}

void TNDImage::SetSmoothStretch(bool on) {
    // Only Windows 95, 98 and ME lacked the smooth mode; every system this
    // program runs on has it.
    StretchMode = on ? tk::stretch::HalfTone : tk::stretch::ColorOnColor;
}

void TNDImage::Init() {
    if (!ParentControl || Control)
        return;
    Control = Toolkit().NewPaintBox(*ParentControl);
    TNDWin::Init();
    Control->SetOnClick([this](tk::Control&) { DoClick(); });
    Control->SetOnPaint([this](tk::Control&, tk::Canvas& canvas) { Paint(canvas); });
    brushColor_ = Color;
    FitToBitmap();
}

void TNDImage::Paint(tk::Canvas& canvas) {
    if (!Bitmap || Bitmap->Empty() || !PaintRoutine) {
        // Nothing to draw (or nothing that draws it): the brush covers all.
        FillBand(canvas, 0, 0, canvas.Width(), canvas.Height());
        return;
    }
    PaintRoutine(canvas);
}

void TNDImage::DrawFitted(tk::Canvas& canvas) {
    const std::int32_t w = Control ? Control->Width() : canvas.Width();
    const std::int32_t h = Control ? Control->Height() : canvas.Height();
    if (!Bitmap || Bitmap->Empty()) {
        FillBand(canvas, 0, 0, w, h);
        return;
    }
    tk::Rect r{0, 0, Control ? Control->ClientWidth() : w, Control ? Control->ClientHeight() : h};
    // The ratio is stored as a double; the rest stays in extended precision.
    const TExtended ratio = TExtended::FromDouble(
        (TExtended::FromInt(Bitmap->Height()) / TExtended::FromInt(Bitmap->Width())).ToDouble());
    const TExtended width = TExtended::FromInt(w);
    const TExtended height = TExtended::FromInt(h);
    const TExtended two = TExtended::FromInt(2);
    if (height >= width * ratio) {
        // Relatively taller than the picture (or exact): fit the width.
        const std::int32_t top = Nearest((height - width * ratio) / two);
        r.top = top;
        r.bottom = h - top;
        FillBand(canvas, 0, 0, w, top);
        FillBand(canvas, 0, h - top, w, h);
    } else {
        const std::int32_t left = Nearest((width - height / ratio) / two);
        r.left = left;
        r.right = w - left;
        FillBand(canvas, 0, 0, left, h);
        FillBand(canvas, w - left, 0, w, h);
    }
    canvas.SetStretchMode(StretchMode);
    canvas.StretchDraw(*Bitmap, r);
}

void TNDImage::FillBand(tk::Canvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom) {
    if (right <= left || bottom <= top)
        return;
    canvas.FillRect({left, top, right, bottom}, brushColor_);
}

void TNDImage::FitToBitmap() {
    if (Control && Bitmap && !Bitmap->Empty() && AutoSize)
        Control->SetSize(Bitmap->Width(), Bitmap->Height());
}

void TNDImage::DoClick() {
    FireNull(ClickEvent);
}
