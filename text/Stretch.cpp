#include "text/Stretch.h"

#include <algorithm>
#include <cstddef>

namespace {

bool SideOk(int side) {
    return side > 0 && side <= kMaxStretchSide;
}

bool Valid(const PixelView& src, int dstWidth, int dstHeight) {
    if (!SideOk(src.Width) || !SideOk(src.Height) || !SideOk(dstWidth) || !SideOk(dstHeight))
        return false;
    if (src.Channels < 1 || src.Channels > 4)
        return false;
    const std::size_t need = static_cast<std::size_t>(src.Width) *
                             static_cast<std::size_t>(src.Height) *
                             static_cast<std::size_t>(src.Channels);
    return src.Bytes.size() >= need;
}

// How the source pixels of one axis share out over one result pixel. Measured
// in units where a source pixel is dstN long and a result pixel srcN long,
// every overlap is a whole number and a result pixel's weights add up to srcN.
struct AxisSpan {
    int First = 0;                      // first source index that overlaps
    std::vector<std::uint32_t> Weights; // overlap of First, First + 1, ...
};

std::vector<AxisSpan> AxisWeights(int srcN, int dstN) {
    std::vector<AxisSpan> spans(static_cast<std::size_t>(dstN));
    for (int d = 0; d < dstN; ++d) {
        const std::int64_t lo = std::int64_t{d} * srcN;
        const std::int64_t hi = lo + srcN;
        AxisSpan& span = spans[static_cast<std::size_t>(d)];
        span.First = static_cast<int>(lo / dstN);
        for (std::int64_t s = span.First; s < srcN && s * dstN < hi; ++s) {
            const std::int64_t overlap = std::min(hi, (s + 1) * dstN) - std::max(lo, s * dstN);
            span.Weights.push_back(static_cast<std::uint32_t>(overlap));
        }
    }
    return spans;
}

// The source index under the centre of result pixel d.
int NearestIndex(int d, int srcN, int dstN) {
    return static_cast<int>((2 * std::int64_t{d} + 1) * srcN / (2 * std::int64_t{dstN}));
}

} // namespace

std::vector<std::uint8_t> StretchHalftone(const PixelView& src, int dstWidth, int dstHeight) {
    if (!Valid(src, dstWidth, dstHeight))
        return {};
    const std::vector<AxisSpan> cols = AxisWeights(src.Width, dstWidth);
    const std::vector<AxisSpan> rows = AxisWeights(src.Height, dstHeight);
    const std::size_t channels = static_cast<std::size_t>(src.Channels);
    const std::size_t srcStride = static_cast<std::size_t>(src.Width) * channels;
    // At most 255 * srcW * srcH per channel: 64 bits never overflow.
    const std::uint64_t total = std::uint64_t(src.Width) * std::uint64_t(src.Height);

    std::vector<std::uint8_t> out(static_cast<std::size_t>(dstWidth) *
                                  static_cast<std::size_t>(dstHeight) * channels);
    std::uint8_t* dst = out.data();
    for (const AxisSpan& row : rows) {
        for (const AxisSpan& col : cols) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (std::size_t j = 0; j < row.Weights.size(); ++j) {
                const std::uint8_t* line =
                    src.Bytes.data() + (static_cast<std::size_t>(row.First) + j) * srcStride;
                for (std::size_t i = 0; i < col.Weights.size(); ++i) {
                    const std::uint64_t w = std::uint64_t{row.Weights[j]} * col.Weights[i];
                    const std::uint8_t* px =
                        line + (static_cast<std::size_t>(col.First) + i) * channels;
                    for (std::size_t c = 0; c < channels; ++c)
                        sum[c] += w * px[c];
                }
            }
            for (std::size_t c = 0; c < channels; ++c)
                *dst++ = static_cast<std::uint8_t>((sum[c] + total / 2) / total);
        }
    }
    return out;
}

std::vector<std::uint8_t> StretchColorOnColor(const PixelView& src, int dstWidth, int dstHeight) {
    if (!Valid(src, dstWidth, dstHeight))
        return {};
    const std::size_t channels = static_cast<std::size_t>(src.Channels);
    const std::size_t srcStride = static_cast<std::size_t>(src.Width) * channels;
    std::vector<std::size_t> colOffset(static_cast<std::size_t>(dstWidth));
    for (int x = 0; x < dstWidth; ++x)
        colOffset[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(NearestIndex(x, src.Width, dstWidth)) * channels;

    std::vector<std::uint8_t> out(static_cast<std::size_t>(dstWidth) *
                                  static_cast<std::size_t>(dstHeight) * channels);
    std::uint8_t* dst = out.data();
    for (int y = 0; y < dstHeight; ++y) {
        const std::uint8_t* line =
            src.Bytes.data() +
            static_cast<std::size_t>(NearestIndex(y, src.Height, dstHeight)) * srcStride;
        for (const std::size_t offset : colOffset)
            dst = std::copy_n(line + offset, channels, dst);
    }
    return out;
}
