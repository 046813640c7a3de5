// The canvas the model paints with and the bitmaps it draws: GDI on the
// paint's device context (SetStretchBltMode and StretchBlt do the scaling).
// https://learn.microsoft.com/en-us/windows/win32/api/wingdi/nf-wingdi-stretchblt
#include "toolkit/win32/Win32Peer.h"

#include <cstring>

namespace tk::win32 {

namespace {

// Pixels that fill their size, four bytes each.
bool Whole(const Pixels& px) {
    return !px.Empty() && px.bgra.size() == static_cast<std::size_t>(px.width) * px.height * 4u;
}

} // namespace

HBITMAP MakeDib(const Pixels& px) {
    if (!Whole(px))
        return nullptr;
    BITMAPV5HEADER h{};
    h.bV5Size = sizeof h;
    h.bV5Width = px.width;
    h.bV5Height = -px.height; // top-down, as the pixels come
    h.bV5Planes = 1;
    h.bV5BitCount = 32;
    h.bV5Compression = BI_BITFIELDS;
    h.bV5RedMask = 0x00FF0000;
    h.bV5GreenMask = 0x0000FF00;
    h.bV5BlueMask = 0x000000FF;
    h.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
    if (dib && bits)
        std::memcpy(bits, px.bgra.data(), px.bgra.size());
    return dib;
}

namespace {

// The pixels and the device-independent bitmap made from them on first use.
class Win32Bitmap final : public Bitmap {
  public:
    ~Win32Bitmap() override { Clear(); }
    void TakePixels(Pixels pixels) override {
        Clear();
        if (Whole(pixels))
            px_ = std::move(pixels);
    }
    bool Empty() const override { return px_.Empty(); }
    std::int32_t Width() const override { return px_.width; }
    std::int32_t Height() const override { return px_.height; }

    HBITMAP Native() const {
        if (!native_)
            native_ = MakeDib(px_);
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

// A canvas over a device context, in client coordinates.
class Win32Canvas final : public peer::CanvasBase {
  public:
    Win32Canvas(HDC dc, std::int32_t width, std::int32_t height)
        : CanvasBase(width, height), dc_(dc) {}

    void FillRect(const Rect& r, Color color) override {
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        const RECT rc{r.left, r.top, r.right, r.bottom};
        // A system colour value (0xFF0000nn) is looked up now.
        Win32Platform& p = ThePlatform();
        const Color rgb = (color & 0x80000000u) ? p.SystemColor(static_cast<int>(color & 0xFFu))
                                                : (color & 0x00FFFFFFu);
        ::FillRect(dc_, &rc, p.Brush(rgb));
    }
    void SetStretchMode(int mode) override {
        const bool half = mode == stretch::HalfTone;
        CanvasBase::SetStretchMode(half ? stretch::HalfTone : stretch::ColorOnColor);
        SetStretchBltMode(dc_, half ? HALFTONE : COLORONCOLOR);
        // Halftone needs the brush origin reset after the mode is set.
        if (half)
            SetBrushOrgEx(dc_, 0, 0, nullptr);
    }
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override { Blit(bitmap, r, true); }
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override {
        Blit(bitmap, {x, y, x + bitmap.Width(), y + bitmap.Height()}, false);
    }

  private:
    // Copies the bitmap into the destination rectangle through a memory DC.
    void Blit(const Bitmap& bitmap, const Rect& r, bool stretch) {
        const auto* b = dynamic_cast<const Win32Bitmap*>(&bitmap);
        HBITMAP hb = b ? b->Native() : nullptr;
        if (!hb || r.Width() <= 0 || r.Height() <= 0)
            return;
        HDC mem = CreateCompatibleDC(dc_);
        HGDIOBJ old = SelectObject(mem, hb);
        if (stretch)
            StretchBlt(dc_, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, bitmap.Width(),
                       bitmap.Height(), SRCCOPY);
        else
            BitBlt(dc_, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }

    HDC dc_;
};

} // namespace

void PaintOn(HDC dc, std::int32_t width, std::int32_t height, peer::Events& events) {
    Win32Canvas canvas(dc, width, height);
    events.Paint(canvas);
}

std::unique_ptr<Bitmap> Win32Platform::NewBitmap() {
    return std::make_unique<Win32Bitmap>();
}

} // namespace tk::win32
