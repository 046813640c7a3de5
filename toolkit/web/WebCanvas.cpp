// Drawing on the page: bitmaps, the canvas of a paint box (fills and pixel
// blocks go to its <canvas>) and the page's icon.
#include "text/Stretch.h"
#include "toolkit/model/Colors.h"
#include "toolkit/web/WebPeer.h"

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace tk::web {

namespace {

class PageBitmap final : public Bitmap {
  public:
    void TakePixels(Pixels pixels) override {
        px_ = peer::Drawable(pixels) ? std::move(pixels) : Pixels{};
        cache_.clear();
    }
    bool Empty() const override { return px_.Empty(); }
    std::int32_t Width() const override { return px_.width; }
    std::int32_t Height() const override { return px_.height; }

    // RGBA pixels at a size and stretch mode, scaled once and kept.
    const std::vector<std::uint8_t>& Scaled(int w, int h, int mode) const {
        for (const auto& c : cache_)
            if (c.w == w && c.h == h && c.mode == mode)
                return c.rgba;
        const PixelView src{px_.bgra, px_.width, px_.height, 4};
        std::vector<std::uint8_t> bgra = (w == px_.width && h == px_.height) ? px_.bgra
                                         : mode == stretch::HalfTone
                                             ? StretchHalftone(src, w, h)
                                             : StretchColorOnColor(src, w, h);
        for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
            std::swap(bgra[i], bgra[i + 2]);
            bgra[i + 3] = 255;
        }
        cache_.push_back({w, h, mode, std::move(bgra)});
        return cache_.back().rgba;
    }

  private:
    struct Cached {
        int w, h, mode;
        std::vector<std::uint8_t> rgba;
    };
    Pixels px_;
    mutable std::vector<Cached> cache_;
};

class PageCanvas final : public peer::CanvasBase {
  public:
    PageCanvas(int id, int w, int h) : CanvasBase(w, h), id_(id) {}
    void FillRect(const Rect& r, Color color) override {
        if (r.Width() <= 0 || r.Height() <= 0)
            return;
        const auto rgb = static_cast<int>(PageRgb(core::ResolveColorValue(color)));
        rectdom_canvas_fill(id_, r.left, r.top, r.Width(), r.Height(), rgb);
    }
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override {
        const auto* bm = dynamic_cast<const PageBitmap*>(&bitmap);
        if (!bm || bm->Empty() || r.Width() <= 0 || r.Height() <= 0)
            return;
        const auto& rgba = bm->Scaled(r.Width(), r.Height(),
                                      StretchMode() == stretch::HalfTone ? stretch::HalfTone
                                                                         : stretch::ColorOnColor);
        if (!rgba.empty())
            rectdom_canvas_pixels(id_, r.left, r.top, r.Width(), r.Height(), rgba.data());
    }
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override {
        StretchDraw(bitmap, {x, y, x + bitmap.Width(), y + bitmap.Height()});
    }

  private:
    int id_;
};

// The page's icon as an .ico file: the browser takes it as it is.
std::vector<std::uint8_t> IconFile(const Pixels& icon) {
    const auto w = static_cast<std::uint32_t>(icon.width);
    const auto h = static_cast<std::uint32_t>(icon.height);
    const std::uint32_t maskRow = (w + 31) / 32 * 4; // the AND mask: all opaque
    const std::uint32_t image = 40 + w * h * 4 + maskRow * h;
    // The headers as pairs of a value and its size in bytes, little-endian,
    // written by one loop: the file's header and its one image's entry (22
    // bytes), then the image's own header (40 bytes).
    const std::uint32_t wb = w >= 256 ? 0 : w, hb = h >= 256 ? 0 : h;
    const std::uint32_t bits = w * h * 4 + maskRow * h;
    // clang-format off
    const std::uint32_t fields[] = {
        0, 2,  1, 2,  1, 2,                                 // an icon file of one image
        wb, 1,  hb, 1,  0, 2,  1, 2,  32, 2,  image, 4,  22, 4, // its entry
        40, 4,  w, 4,  2 * h, 4,  1, 2,  32, 2,             // the image's header
        0, 4,  bits, 4,  0, 4,  0, 4,  0, 4,  0, 4};
    // clang-format on
    std::vector<std::uint8_t> f(22 + image, 0);
    std::size_t at = 0;
    for (std::size_t k = 0; k < std::size(fields); k += 2)
        for (std::uint32_t i = 0; i < fields[k + 1]; ++i)
            f[at++] = static_cast<std::uint8_t>(fields[k] >> (8 * i));
    // The pixels are written in place: a call per pixel costs the page a trip
    // through its exception trampolines.
    for (std::uint32_t y = h; y-- > 0;) { // rows bottom-up, opaque
        const std::uint8_t* row = icon.bgra.data() + static_cast<std::size_t>(y) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x, at += 4) {
            f[at] = row[x * 4];
            f[at + 1] = row[x * 4 + 1];
            f[at + 2] = row[x * 4 + 2];
            f[at + 3] = 255;
        }
    }
    return f; // the AND mask after the pixels stays zero
}

} // namespace

std::unique_ptr<Bitmap> NewPageBitmap() {
    return std::make_unique<PageBitmap>();
}

void PaintInto(int id, int w, int h, peer::Events& events) {
    rectdom_canvas_size(id, w, h);
    PageCanvas canvas(id, w, h);
    events.Paint(canvas);
}

void SetPageIcon(const Pixels& icon) {
    if (!peer::Drawable(icon) || icon.width > 256 || icon.height > 256)
        return;
    // The program gives the same icon to the application and to its window.
    static Pixels shown;
    if (icon.width == shown.width && icon.height == shown.height && icon.bgra == shown.bgra)
        return;
    shown = icon;
    const std::vector<std::uint8_t> file = IconFile(icon);
    rectdom_set_icon(file.data(), static_cast<int>(file.size()));
}

} // namespace tk::web
