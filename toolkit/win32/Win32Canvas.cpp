// The canvas the model paints with and the bitmaps it draws: GDI on the
// paint's device context (SetStretchBltMode and StretchBlt do the scaling).
// https://learn.microsoft.com/en-us/windows/win32/api/wingdi/nf-wingdi-stretchblt
#include "toolkit/win32/Win32Peer.h"

#include <cstring>

namespace tk::win32 {

namespace {

// The pixels and the device-independent bitmap made from them on first use.
class Win32Bitmap final : public Bitmap {
  public:
    ~Win32Bitmap() override { Clear(); }
    void TakePixels(Pixels pixels) override {
        Clear();
        if (pixels.Empty() ||
            pixels.bgra.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4u)
            return;
        px_ = std::move(pixels);
    }
    bool Empty() const override { return px_.Empty(); }
    std::int32_t Width() const override { return px_.width; }
    std::int32_t Height() const override { return px_.height; }

    HBITMAP Native() const {
        if (native_ || px_.Empty())
            return native_;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = px_.width;
        bi.bmiHeader.biHeight = -px_.height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        native_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (native_ && bits)
            std::memcpy(bits, px_.bgra.data(), px_.bgra.size());
        return native_;
    }

  private:
    void Clear() {
        if (native_)
            DeleteObject(native_);
        native_ = nullptr;
        px_ = Pixels{};
    }
    Pixels px_;
    mutable HBITMAP native_ = nullptr;
};

HBITMAP NativeBitmap(const Bitmap& bitmap) {
    auto* b = dynamic_cast<const Win32Bitmap*>(&bitmap);
    return b ? b->Native() : nullptr;
}

// Copies the bitmap into the destination rectangle through a memory DC.
void Blit(HDC dc, const Bitmap& bitmap, const Rect& r, bool stretch) {
    HBITMAP hb = NativeBitmap(bitmap);
    if (!hb || r.Width() <= 0 || r.Height() <= 0)
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, hb);
    if (stretch)
        StretchBlt(dc, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, bitmap.Width(),
                   bitmap.Height(), SRCCOPY);
    else
        BitBlt(dc, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

} // namespace

std::unique_ptr<Bitmap> MakeWin32Bitmap() {
    return std::make_unique<Win32Bitmap>();
}

void Win32Canvas::FillRect(const Rect& r, Color color) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const RECT rc{r.left, r.top, r.right, r.bottom};
    // A system colour value (0xFF0000nn) is looked up now.
    Win32Platform& p = ThePlatform();
    const Color rgb = (color & 0x80000000u) ? p.SystemColor(static_cast<int>(color & 0xFFu))
                                            : (color & 0x00FFFFFFu);
    ::FillRect(dc_, &rc, p.Brush(rgb));
}

void Win32Canvas::SetStretchMode(int mode) {
    const bool half = mode == stretch::HalfTone;
    CanvasBase::SetStretchMode(half ? stretch::HalfTone : stretch::ColorOnColor);
    SetStretchBltMode(dc_, half ? HALFTONE : COLORONCOLOR);
    // Halftone needs the brush origin reset after the mode is set.
    if (half)
        SetBrushOrgEx(dc_, 0, 0, nullptr);
}

void Win32Canvas::StretchDraw(const Bitmap& bitmap, const Rect& r) {
    Blit(dc_, bitmap, r, true);
}

void Win32Canvas::Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
    Blit(dc_, bitmap, {x, y, x + bitmap.Width(), y + bitmap.Height()}, false);
}

} // namespace tk::win32
