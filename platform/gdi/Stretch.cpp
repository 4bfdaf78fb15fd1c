// StretchBlt with SRCCOPY. Each axis maps a destination pixel to a span of source pixels: when the
// axis shrinks the spans partition the source and their pixels are averaged (a box filter, so a
// preview of a photo looks like the photo, not like every n-th pixel of it); when it enlarges or
// keeps its size the span is the one nearest pixel.
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::gdi {
namespace {

using Pixel = std::uint32_t;  // blue, green, red, 0

constexpr Pixel kWhite = 0xFFFFFF;

struct Span {
    int begin = 0;
    int end = 0;  // exclusive; begin == end: nothing of the source lands here
};

// One axis of the copy: destination [d0, d0 + dn) from source [s0, s0 + sn), both normalised to
// positive extents, clipped to the destination's [0, dLimit) and the source's [0, sLimit).
struct Axis {
    int first = 0;            // first destination pixel drawn
    std::vector<Span> spans;  // one per destination pixel from `first` on

    Axis(int d, int dExtent, int s, int sExtent, int dLimit, int sLimit)
    {
        const bool mirrored = (dExtent < 0) != (sExtent < 0);
        const std::int64_t d0 = dExtent < 0 ? std::int64_t{d} + dExtent : d;
        const std::int64_t s0 = sExtent < 0 ? std::int64_t{s} + sExtent : s;
        const std::int64_t dn = dExtent < 0 ? -std::int64_t{dExtent} : dExtent;
        const std::int64_t sn = sExtent < 0 ? -std::int64_t{sExtent} : sExtent;
        const std::int64_t from = std::max<std::int64_t>(d0, 0);
        const std::int64_t to = std::min<std::int64_t>(d0 + dn, dLimit);
        first = static_cast<int>(from);
        if (to <= from) return;
        spans.resize(static_cast<std::size_t>(to - from));
        for (std::int64_t p = from; p < to; ++p) {
            const std::int64_t i = mirrored ? dn - 1 - (p - d0) : p - d0;
            std::int64_t a, b;
            if (sn > dn) {
                a = i * sn / dn;
                b = (i + 1) * sn / dn;
            } else {
                a = (2 * i + 1) * sn / (2 * dn);
                b = a + 1;
            }
            a = std::clamp<std::int64_t>(s0 + a, 0, sLimit);
            b = std::clamp<std::int64_t>(s0 + b, 0, sLimit);
            spans[static_cast<std::size_t>(p - from)] = Span{static_cast<int>(a), static_cast<int>(std::max(a, b))};
        }
    }

    bool Empty() const { return spans.empty(); }
};

// Source rows as display pixels; a monochrome row is widened into a scratch row first.
class SourceRows {
public:
    explicit SourceRows(const Bitmap& bitmap) : m_bitmap(bitmap)
    {
        if (bitmap.bitsPixel == 1) m_scratch.resize(static_cast<std::size_t>(bitmap.width));
    }

    const Pixel* operator()(int y)
    {
        const BYTE* row = m_bitmap.Row(y);
        if (m_bitmap.bitsPixel != 1) return reinterpret_cast<const Pixel*>(row);
        for (int x = 0; x < m_bitmap.width; ++x) m_scratch[x] = (row[x / 8] & (0x80 >> (x & 7))) != 0 ? kWhite : 0;
        return m_scratch.data();
    }

private:
    const Bitmap& m_bitmap;
    std::vector<Pixel> m_scratch;
};

void Put(Bitmap& target, BYTE* row, int x, Pixel p)
{
    if (target.bitsPixel != 1) {
        reinterpret_cast<Pixel*>(row)[x] = p;
        return;
    }
    // Light colours become white, dark ones black.
    const unsigned sum = (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
    const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
    if (sum >= 3 * 128) row[x / 8] |= mask;
    else row[x / 8] &= static_cast<BYTE>(~mask);
}

void Copy(Bitmap& target, const Bitmap& source, const Axis& xs, const Axis& ys)
{
    SourceRows rows(source);
    const std::size_t n = xs.spans.size();
    const bool single = std::all_of(xs.spans.begin(), xs.spans.end(), [](Span s) { return s.end - s.begin <= 1; });
    std::vector<std::array<std::uint64_t, 3>> sums(single ? 0 : n);

    for (std::size_t j = 0; j < ys.spans.size(); ++j) {
        const Span ry = ys.spans[j];
        if (ry.begin == ry.end) continue;
        BYTE* out = target.Row(ys.first + static_cast<int>(j));
        if (single && ry.end - ry.begin == 1) {
            const Pixel* in = rows(ry.begin);
            for (std::size_t i = 0; i < n; ++i)
                if (xs.spans[i].begin != xs.spans[i].end) Put(target, out, xs.first + static_cast<int>(i), in[xs.spans[i].begin]);
            continue;
        }
        // The box: sum each source row's run for every destination pixel, then divide.
        sums.assign(n, {0, 0, 0});
        for (int y = ry.begin; y < ry.end; ++y) {
            const Pixel* in = rows(y);
            for (std::size_t i = 0; i < n; ++i) {
                auto& s = sums[i];
                for (int x = xs.spans[i].begin; x < xs.spans[i].end; ++x) {
                    s[0] += in[x] & 0xFF;
                    s[1] += (in[x] >> 8) & 0xFF;
                    s[2] += (in[x] >> 16) & 0xFF;
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t count = std::uint64_t(xs.spans[i].end - xs.spans[i].begin) * std::uint64_t(ry.end - ry.begin);
            if (count == 0) continue;
            const auto mean = [&](int c) { return static_cast<Pixel>((sums[i][c] + count / 2) / count); };
            Put(target, out, xs.first + static_cast<int>(i), mean(0) | mean(1) << 8 | mean(2) << 16);
        }
    }
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    DeviceContext* dst = FindDC(hdcDest);
    const DeviceContext* src = FindDC(hdcSrc);
    if (rop != SRCCOPY || dst == nullptr || src == nullptr) return FALSE;
    if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0) return FALSE;
    const Bitmap* source = TargetOf(*src);
    if (source == nullptr) return FALSE;
    Bitmap* target = TargetOf(*dst);
    if (target == nullptr) return dst->kind == DeviceContext::Kind::Display ? TRUE : FALSE;

    const Axis xs(xDest, wDest, xSrc, wSrc, target->width, source->width);
    const Axis ys(yDest, hDest, ySrc, hSrc, target->height, source->height);
    if (xs.Empty() || ys.Empty()) return TRUE;

    if (source == target) {
        // Copying within one bitmap reads from a snapshot, so no pixel is read after it was written.
        Bitmap snapshot;
        snapshot.width = source->width;
        snapshot.height = source->height;
        snapshot.bitsPixel = source->bitsPixel;
        snapshot.widthBytes = source->widthBytes;
        try {
            snapshot.bits = Bits(source->bits.size());
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        std::memcpy(snapshot.bits.data(), source->bits.data(), source->bits.size());
        Copy(*target, snapshot, xs, ys);
    } else {
        Copy(*target, *source, xs, ys);
    }

    if (dst->kind == DeviceContext::Kind::Window && Hooks().changed != nullptr) {
        const RECT changed{xs.first, ys.first, xs.first + static_cast<int>(xs.spans.size()),
                           ys.first + static_cast<int>(ys.spans.size())};
        Hooks().changed(dst->window, changed);
    }
    return TRUE;
}
