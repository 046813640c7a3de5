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

// How the source pixels of one axis share out over the result pixels. Measured
// in units where a source pixel is dstN long and a result pixel srcN long,
// every overlap is a whole number and a result pixel's weights add up to srcN.
// Result pixel d overlaps source pixels First[d] .. First[d] + Count[d] - 1,
// with weights Weight[At[d]] ... (one flat array: the inner loops of the
// scaler read them in order).
struct AxisSpans {
    std::vector<int> First, Count;
    std::vector<std::size_t> At;
    std::vector<std::uint32_t> Weight;
};

AxisSpans AxisWeights(int srcN, int dstN) {
    AxisSpans a;
    const auto n = static_cast<std::size_t>(dstN);
    a.First.resize(n), a.Count.resize(n), a.At.resize(n);
    a.Weight.reserve(n + static_cast<std::size_t>(srcN));
    for (int d = 0; d < dstN; ++d) {
        const std::int64_t lo = std::int64_t{d} * srcN;
        const std::int64_t hi = lo + srcN;
        const auto i = static_cast<std::size_t>(d);
        a.First[i] = static_cast<int>(lo / dstN);
        a.At[i] = a.Weight.size();
        for (std::int64_t s = a.First[i]; s < srcN && s * dstN < hi; ++s) {
            const std::int64_t overlap = std::min(hi, (s + 1) * dstN) - std::max(lo, s * dstN);
            a.Weight.push_back(static_cast<std::uint32_t>(overlap));
        }
        a.Count[i] = static_cast<int>(a.Weight.size() - a.At[i]);
    }
    return a;
}

// The area-weighted sums in Sum: 32 bits when 255 * srcW * srcH fits (every
// picture of a window does), else 64. The same sums either way, so the same
// pixels; 32-bit arithmetic is the quicker in WebAssembly and on 32-bit CPUs.
// Channels 0: as many as the source has (1 to 4); 4 is the common case.
template <class Sum, std::size_t Channels>
void Halftone(const PixelView& src, const AxisSpans& cols, const AxisSpans& rows,
              std::uint8_t* dst) {
    const std::size_t ch = Channels ? Channels : static_cast<std::size_t>(src.Channels);
    const std::size_t srcStride = static_cast<std::size_t>(src.Width) * ch;
    const Sum total = Sum(src.Width) * Sum(src.Height);
    const Sum half = total / 2;
    const std::uint8_t* bytes = src.Bytes.data();
    for (std::size_t r = 0; r < rows.First.size(); ++r) {
        const std::uint32_t* rowWeight = rows.Weight.data() + rows.At[r];
        const int rowCount = rows.Count[r];
        const std::uint8_t* top = bytes + static_cast<std::size_t>(rows.First[r]) * srcStride;
        for (std::size_t c = 0; c < cols.First.size(); ++c) {
            const std::uint32_t* colWeight = cols.Weight.data() + cols.At[c];
            const int colCount = cols.Count[c];
            const std::uint8_t* left = top + static_cast<std::size_t>(cols.First[c]) * ch;
            Sum sum[4] = {};
            for (int j = 0; j < rowCount; ++j) {
                const std::uint8_t* px = left + static_cast<std::size_t>(j) * srcStride;
                for (int i = 0; i < colCount; ++i, px += ch) {
                    const Sum w = Sum(rowWeight[j]) * colWeight[i];
                    for (std::size_t k = 0; k < ch; ++k)
                        sum[k] += w * px[k];
                }
            }
            for (std::size_t k = 0; k < ch; ++k)
                *dst++ = static_cast<std::uint8_t>((sum[k] + half) / total);
        }
    }
}

template <class Sum>
void HalftoneAnyChannels(const PixelView& src, const AxisSpans& cols, const AxisSpans& rows,
                         std::uint8_t* dst) {
    if (src.Channels == 4)
        Halftone<Sum, 4>(src, cols, rows, dst);
    else
        Halftone<Sum, 0>(src, cols, rows, dst);
}

// The source index under the centre of result pixel d.
int NearestIndex(int d, int srcN, int dstN) {
    return static_cast<int>((2 * std::int64_t{d} + 1) * srcN / (2 * std::int64_t{dstN}));
}

} // namespace

std::vector<std::uint8_t> StretchHalftone(const PixelView& src, int dstWidth, int dstHeight) {
    if (!Valid(src, dstWidth, dstHeight))
        return {};
    const AxisSpans cols = AxisWeights(src.Width, dstWidth);
    const AxisSpans rows = AxisWeights(src.Height, dstHeight);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dstWidth) *
                                  static_cast<std::size_t>(dstHeight) *
                                  static_cast<std::size_t>(src.Channels));
    // A sum is at most 255 * srcW * srcH (the weights of a result pixel add
    // up to srcW * srcH), and rounding adds half of that again.
    const std::uint64_t total = std::uint64_t(src.Width) * std::uint64_t(src.Height);
    if (total * 256 <= 0xFFFFFFFFu)
        HalftoneAnyChannels<std::uint32_t>(src, cols, rows, out.data());
    else
        HalftoneAnyChannels<std::uint64_t>(src, cols, rows, out.data());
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
