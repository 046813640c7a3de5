// Painting on FLTK: the canvas handed to paint handlers and the bitmap, whose
// scaled copy is kept so that repeated paints of the same size draw at once.
#include "text/Stretch.h"
#include "toolkit/model/Colors.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

namespace tk::fltk {

namespace {

// Stores bitmaps as 4-byte BGRA pixels and paints them, along with filled rectangles, through
// FLTK's drawing calls. The canvas asks the bitmap for an image of the target size; the bitmap
// scales its pixels if needed, has them reordered to RGB and keeps the result. Only the latest
// size and mode are kept, so alternating between two sizes rebuilds the image each time. Canvas
// coordinates are relative to an origin that is added at each draw.
class FBitmap final : public Bitmap {
  public:
    void TakePixels(Pixels p) override {
        // Clearing first means that rejected pixels leave the bitmap empty, not showing its old
        // picture. A 2 x 3 bitmap must bring exactly 24 bytes.
        Clear();
        if (p.Empty() || p.bgra.size() != static_cast<std::size_t>(p.width) *
                                              static_cast<std::size_t>(p.height) * 4u)
            return;
        pixels_ = std::move(p);
    }
    void Clear() {
        pixels_ = {};
        // The cache is matched by size and mode alone, so an image of the old pixels would
        // otherwise be served for new ones.
        cache_.reset();
    }
    bool Empty() const override { return pixels_.Empty(); }
    std::int32_t Width() const override { return pixels_.width; }
    std::int32_t Height() const override { return pixels_.height; }

    // The image at that size in that mode: made once, then reused.
    Fl_RGB_Image* Image(int w, int h, int mode) const {
        if (Empty() || w <= 0 || h <= 0)
            return nullptr;
        const bool same = w == pixels_.width && h == pixels_.height;
        if (same)
            mode = 0; // no scaling: one cache entry serves every mode
        if (cache_ && cache_->w == w && cache_->h == h && cache_->mode == mode)
            return cache_->image.get();
        auto entry = std::make_unique<Entry>();
        entry->w = w;
        entry->h = h;
        entry->mode = mode;
        std::vector<std::uint8_t> bgra;
        if (same) {
            bgra = pixels_.bgra;
        } else {
            const PixelView view{pixels_.bgra, pixels_.width, pixels_.height, 4};
            bgra = mode == stretch::HalfTone ? StretchHalftone(view, w, h)
                                             : StretchColorOnColor(view, w, h);
        }
        // The image reads w * h * 3 bytes from the buffer built below, so a result of another size
        // must not reach it.
        if (bgra.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u)
            return nullptr;
        entry->rgb = FlPixels(bgra, 3);
        entry->image = std::make_unique<Fl_RGB_Image>(entry->rgb.data(), w, h, 3);
        cache_ = std::move(entry);
        return cache_->image.get();
    }

  private:
    struct Entry {
        int w = 0, h = 0, mode = 0;
        // Fl_RGB_Image points into this buffer without copying it; declared first, it is destroyed
        // after the image.
        std::vector<unsigned char> rgb;
        std::unique_ptr<Fl_RGB_Image> image;
    };
    Pixels pixels_;
    mutable std::unique_ptr<Entry> cache_;
};

} // namespace

std::vector<unsigned char> FlPixels(const std::vector<std::uint8_t>& bgra, int depth) {
    const auto d = static_cast<std::size_t>(depth);
    // Two pixels (8 bytes) at depth 3 give 6 bytes. The depth must be 3 or 4, as three channels
    // are always written; source alpha is dropped.
    std::vector<unsigned char> out(bgra.size() / 4 * d);
    for (std::size_t i = 0, j = 0; i + 3 < bgra.size(); i += 4, j += d) {
        out[j] = bgra[i + 2];
        out[j + 1] = bgra[i + 1];
        out[j + 2] = bgra[i];
        if (d == 4)
            out[j + 3] = 255;
    }
    return out;
}

std::unique_ptr<Bitmap> NewFltkBitmap() {
    return std::make_unique<FBitmap>();
}

FltkCanvas::FltkCanvas(int ox, int oy, int w, int h) : CanvasBase(w, h), ox_(ox), oy_(oy) {
    // FLTK's clips form a stack, so canvases must end in the reverse order of their creation.
    fl_push_clip(ox, oy, w, h);
}

FltkCanvas::~FltkCanvas() {
    fl_pop_clip();
}

void FltkCanvas::FillRect(const Rect& r, Color color) {
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    fl_color(FlColor(core::ResolveColorValue(color)));
    fl_rectf(ox_ + r.left, oy_ + r.top, r.Width(), r.Height());
}

void FltkCanvas::StretchDraw(const Bitmap& bitmap, const Rect& r) {
    const auto* b = dynamic_cast<const FBitmap*>(&bitmap);
    if (!b || r.Width() <= 0 || r.Height() <= 0)
        return;
    const int mode = StretchMode() == stretch::HalfTone ? stretch::HalfTone : stretch::ColorOnColor;
    if (Fl_RGB_Image* img = b->Image(r.Width(), r.Height(), mode))
        img->draw(ox_ + r.left, oy_ + r.top);
}

void FltkCanvas::Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
    const auto* b = dynamic_cast<const FBitmap*>(&bitmap);
    if (!b || b->Empty())
        return;
    // Asking for the bitmap's own size skips scaling and shares the cache entry with an unscaled
    // StretchDraw.
    if (Fl_RGB_Image* img = b->Image(b->Width(), b->Height(), 0))
        img->draw(ox_ + x, oy_ + y);
}

} // namespace tk::fltk
