/*
 * Fetches a named image from the resources module and hands it on as toolkit pixels, moving the
 * decoded buffer instead of copying it.
 */
#include "app/ResourceImages.h"

#include "resources/Images.h"

#include <memory>
#include <utility>

namespace {

// RGBA rows as decoded -> the toolkit's BGRA rows, in the same buffer.
tk::Pixels ToPixels(RawImage&& image) {
    tk::Pixels out;
    out.width = image.Width;
    out.height = image.Height;
    out.bgra = std::move(image.Pixels);
    // Swaps bytes 0 and 2 of each four-byte pixel: 10, 20, 30, 255 becomes 30, 20, 10, 255.
    for (std::size_t i = 0; i + 3 < out.bgra.size(); i += 4)
        std::swap(out.bgra[i], out.bgra[i + 2]);
    return out;
}

} // namespace

TBitmapHandle LoadBitmapResource(std::string_view name) {
    RawImage image;
    if (!FindBitmapResource(name, image))
        return nullptr;
    return std::make_unique<tk::Pixels>(ToPixels(std::move(image)));
}

tk::Pixels LoadIconResource(std::string_view name) {
    RawImage image;
    if (!FindIconResource(name, image))
        return {};
    return ToPixels(std::move(image));
}
