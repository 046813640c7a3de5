// The paint box: a borderless child of our own class whose whole surface is
// painted by its handler, and the canvas and bitmap it paints with
// (SetStretchBltMode and StretchBlt do the scaling).
// https://learn.microsoft.com/en-us/windows/win32/api/wingdi/nf-wingdi-stretchblt
#include "toolkit/win32/Win32Control.h"

#include <cstring>

namespace tk::win32 {

namespace {

// Paints through onPaint_, or with the plain color when there is no handler, and builds a click
// out of a button press followed by a release.
class Win32PaintBox final : public Win32Control<PaintBox> {
  public:
    Win32PaintBox(Win32Backend& b, Control& parent) : Win32Control<PaintBox>(b, &parent) {
        CreateNative(kPaintBoxClass, Text(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 64, 64,
                     dynamic_cast<NativeBase&>(parent).hwnd, false);
        color_ = parent.GetColor();
    }

  protected:
    LRESULT Process(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_ERASEBKGND:
            return 1; // the paint covers every pixel
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            // The canvas draws on the paint DC, which is valid only until EndPaint, so a handler
            // must not keep the canvas.
            Win32Canvas canvas(dc, ClientWidth(), ClientHeight());
            // Erasing was skipped above, so without a handler the background has to be filled
            // here.
            if (onPaint_)
                Fire(onPaint_, static_cast<Canvas&>(canvas));
            else
                canvas.FillRect({0, 0, canvas.Width(), canvas.Height()}, color_);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            pressed_ = true;
            break;
        case WM_LBUTTONUP: {
            // A release counts as a click only if the press came to this box too. The flag is
            // cleared before any handler runs, so nested messages find it reset, and the base
            // class handles the release before onClick_ is fired.
            const bool click = pressed_;
            pressed_ = false;
            const LRESULT r = Win32Control<PaintBox>::Process(msg, wp, lp);
            if (click)
                Fire(onClick_);
            return r;
        }
        default:
            break;
        }
        return Win32Control<PaintBox>::Process(msg, wp, lp);
    }

  private:
    bool pressed_ = false;
};

// The pixels and the device-independent bitmap made from them on first use.
class Win32Bitmap final : public Bitmap {
  public:
    ~Win32Bitmap() override { Clear(); }
    void TakePixels(Pixels pixels) override {
        // The old picture goes first, so rejected pixels leave the bitmap empty instead of showing
        // the previous image.
        Clear();
        // Four bytes per pixel with no gaps between rows: 3 by 2 pixels must come as exactly 24
        // bytes. Native() relies on this when it copies the whole buffer.
        if (pixels.Empty() ||
            pixels.bgra.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4u)
            return;
        px_ = std::move(pixels);
    }
    void Clear() {
        // The native bitmap is a copy of the pixels, so it has to go with them or Native() would
        // keep returning the old picture.
        if (native_)
            DeleteObject(native_);
        native_ = nullptr;
        px_ = Pixels{};
    }
    bool Empty() const override { return px_.Empty(); }
    std::int32_t Width() const override { return px_.width; }
    std::int32_t Height() const override { return px_.height; }

    // Const, yet it fills the cached handle on first use. The handle stays owned by this object
    // and is good until Clear() or TakePixels(); callers must not delete it. If creation fails,
    // the next call tries again.
    HBITMAP Native() const {
        if (native_ || px_.Empty())
            return native_;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = px_.width;
        // A negative height makes the rows run top-down, in the order of the pixel buffer.
        bi.bmiHeader.biHeight = -px_.height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        native_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Rows of 32-bit pixels need no padding, so one copy of the whole buffer fits the layout.
        if (native_ && bits)
            std::memcpy(bits, px_.bgra.data(), px_.bgra.size());
        return native_;
    }

  private:
    Pixels px_;
    mutable HBITMAP native_ = nullptr;
};

} // namespace

PaintBox* MakeWin32PaintBox(Win32Backend& b, Control& parent) {
    auto p = std::make_unique<Win32PaintBox>(b, parent);
    PaintBox* raw = p.get();
    b.Adopt(std::move(p));
    return raw;
}

std::unique_ptr<Bitmap> MakeWin32Bitmap() {
    return std::make_unique<Win32Bitmap>();
}

HBITMAP NativeBitmap(const Bitmap& bitmap) {
    // Another kind of Bitmap gives null, which the drawing methods take as nothing to draw.
    auto* b = dynamic_cast<const Win32Bitmap*>(&bitmap);
    return b ? b->Native() : nullptr;
}

void Win32Canvas::FillRect(const Rect& r, Color color) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // The right and bottom edges are not painted: 0, 0, 10, 5 covers columns 0 to 9 and rows 0 to
    // 4.
    const RECT rc{r.left, r.top, r.right, r.bottom};
    Win32Backend& b = Win32Backend::Get();
    ::FillRect(dc_, &rc, b.Brush(b.ResolveColor(color)));
}

void Win32Canvas::SetStretchMode(int mode) {
    // Unknown modes fall back to ColorOnColor.
    mode_ = mode == stretch::HalfTone ? stretch::HalfTone : stretch::ColorOnColor;
    SetStretchBltMode(dc_, mode_ == stretch::HalfTone ? HALFTONE : COLORONCOLOR);
    // Halftone needs the brush origin reset after the mode is set.
    if (mode_ == stretch::HalfTone)
        SetBrushOrgEx(dc_, 0, 0, nullptr);
}

void Win32Canvas::StretchDraw(const Bitmap& bitmap, const Rect& r) {
    HBITMAP hb = NativeBitmap(bitmap);
    // StretchBlt would mirror the picture for a negative size, so only positive ones get through.
    if (!hb || r.Width() <= 0 || r.Height() <= 0)
        return;
    HDC mem = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(mem, hb);
    StretchBlt(dc_, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, bitmap.Width(),
               bitmap.Height(), SRCCOPY);
    // The bitmap must be out of the memory DC before that is deleted, as the cached handle will be
    // selected again for later draws.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void Win32Canvas::Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
    HBITMAP hb = NativeBitmap(bitmap);
    if (!hb)
        return;
    HDC mem = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(mem, hb);
    // Copies pixel for pixel, so the stretch mode plays no part here.
    BitBlt(dc_, x, y, bitmap.Width(), bitmap.Height(), mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

} // namespace tk::win32
