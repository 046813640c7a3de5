// TNDImage: a picture area that shows one bitmap, drawn by PaintRoutine
// (normally DrawFitted: scaled with its proportions kept and centred, the
// uncovered bands in the control's colour). It owns the bitmap; it has no
// data or work entries, only ClickEvent.
#pragma once

#include "controls/Win.h"

#include <cstdint>
#include <memory>

// What the program hands the picture for a built-in image: the decoded
// pixels, or none when the image could not be loaded. Ownership passes to the
// picture, as a system bitmap handle's would.
using TBitmapHandle = std::unique_ptr<tk::Pixels>;

class TNDImage : public TNDWin {
  public:
    // Create: the base constructor, then an empty Bitmap.
    explicit TNDImage(tk::Control* parent);
    // Releases the bitmap, then the base destroys the native control.
    ~TNDImage() override;

    // Bitmap takes the pixels; none (null) is ignored.
    void SetBitmapHandle(TBitmapHandle handle);
    // StretchMode := 4 (halftone, smooth) when on, 3 (colour on colour) when off.
    void SetSmoothStretch(bool on);
    void Init() override;

    // The paint notification: the brush alone for an empty bitmap, else PaintRoutine.
    void Paint(tk::Canvas& canvas);
    // The bitmap scaled into the control with its proportions kept, centred;
    // the two uncovered bands are filled first.
    void DrawFitted(tk::Canvas& canvas);
    // Fills (left, top)-(right, bottom) with the brush; an empty band paints nothing.
    void FillBand(tk::Canvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom);
    // With AutoSize and a non-empty bitmap: the control takes the bitmap's size.
    void FitToBitmap();
    // The native click: ClickEvent with null.
    void DoClick();

    std::unique_ptr<tk::Bitmap> Bitmap;
    std::int32_t StretchMode = 0;           // 0 until SetSmoothStretch
    TBound<void(tk::Canvas&)> PaintRoutine; // draws a non-empty bitmap
    std::uint8_t AutoSize = 0;
    TLinkRec ClickEvent;

  private:
    // The drawing surface's brush colour, taken from Color by Init.
    tk::Color brushColor_ = 0;
};
