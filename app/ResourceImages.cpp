#include "app/ResourceImages.h"

#include "resources/Images.h"

#include <memory>

namespace {

// RGBA rows as decoded -> the toolkit's BGRA rows.
tk::Pixels ToPixels(const RawImage& image) {
    tk::Pixels out;
    out.width = image.Width;
    out.height = image.Height;
    out.bgra.resize(image.Pixels.size());
    for (std::size_t i = 0; i + 3 < image.Pixels.size(); i += 4) {
        out.bgra[i] = image.Pixels[i + 2];
        out.bgra[i + 1] = image.Pixels[i + 1];
        out.bgra[i + 2] = image.Pixels[i];
        out.bgra[i + 3] = image.Pixels[i + 3];
    }
    return out;
}

} // namespace

TBitmapHandle LoadBitmapResource(std::string_view name) {
    RawImage image;
    if (!FindBitmapResource(name, image))
        return nullptr;
    return std::make_unique<tk::Pixels>(ToPixels(image));
}

tk::Pixels LoadIconResource(std::string_view name) {
    RawImage image;
    if (!FindIconResource(name, image))
        return {};
    return ToPixels(image);
}
