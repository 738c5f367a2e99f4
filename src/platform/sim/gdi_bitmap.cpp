#include "platform/sim/gdi_bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "platform/constants.h"

namespace orv::platform::sim {

namespace {

constexpr size_t kMaxBitmapBytes = size_t{256} << 20;

int channelShift(uint32_t mask) {
    return mask == 0 ? 0 : std::countr_zero(mask);
}
int channelBits(uint32_t mask) {
    return std::popcount(mask);
}

// A channel of n bits widened to 8 by repeating its bits, as GDI does (5-bit 31 is 255).
uint32_t widen(uint32_t value, int bits) {
    if (bits <= 0) {
        return 0;
    }
    if (bits >= 8) {
        return (value >> (bits - 8)) & 0xFF;
    }
    uint32_t v = value << (8 - bits);
    for (int filled = bits; filled < 8; filled *= 2) {
        v |= v >> filled;
    }
    return v & 0xFF;
}

uint32_t extract(uint32_t pixel, uint32_t mask) {
    return widen((pixel & mask) >> channelShift(mask), channelBits(mask));
}

uint32_t insert(uint32_t channel8, uint32_t mask) {
    const int bits = channelBits(mask);
    const uint32_t narrowed = bits >= 8 ? channel8 << (bits - 8) : channel8 >> (8 - bits);
    return (narrowed << channelShift(mask)) & mask;
}

Colour rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}
uint32_t red(Colour c) {
    return c & 0xFF;
}
uint32_t green(Colour c) {
    return (c >> 8) & 0xFF;
}
uint32_t blue(Colour c) {
    return (c >> 16) & 0xFF;
}

uint32_t nearestIndex(const std::vector<Colour>& palette, Colour colour) {
    uint32_t best = 0;
    int64_t bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int64_t dr = int64_t{red(palette[i])} - red(colour);
        const int64_t dg = int64_t{green(palette[i])} - green(colour);
        const int64_t db = int64_t{blue(palette[i])} - blue(colour);
        const int64_t distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<uint32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

Colour applyRop(uint32_t rop, Colour s, Colour d) {
    switch (rop) {
        case rop::kSrcCopy:
            return s;
        case rop::kSrcPaint:
            return s | d;
        case rop::kSrcAnd:
            return s & d;
        case rop::kSrcInvert:
            return (s ^ d) & 0xFFFFFF;
        case rop::kNotSrcCopy:
            return ~s & 0xFFFFFF;
        case rop::kDstInvert:
            return ~d & 0xFFFFFF;
        case rop::kBlackness:
            return 0;
        default:  // rop::kWhiteness
            return 0xFFFFFF;
    }
}

}  // namespace

ChannelMasks standardMasks(uint16_t bitsPerPixel) {
    if (bitsPerPixel == 16) {
        return {0x7C00, 0x03E0, 0x001F};
    }
    if (bitsPerPixel == 24 || bitsPerPixel == 32) {
        return {0xFF0000, 0x00FF00, 0x0000FF};
    }
    return {};
}

size_t dibStride(int32_t width, uint16_t bitsPerPixel) {
    return ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

std::optional<SimBitmap> SimBitmap::make(int32_t width, int32_t height, PixelFormat format,
                                         bool topDown) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const size_t stride = dibStride(width, format.bitsPerPixel);
    if (stride > kMaxBitmapBytes / static_cast<size_t>(height)) {
        return std::nullopt;
    }
    SimBitmap bitmap;
    try {
        bitmap.bits_.assign(stride * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    bitmap.width_ = width;
    bitmap.height_ = height;
    bitmap.format_ = std::move(format);
    bitmap.topDown_ = topDown;
    bitmap.stride_ = stride;
    return bitmap;
}

uint8_t* SimBitmap::row(int32_t y) {
    const int32_t stored = topDown_ ? y : height_ - 1 - y;
    return bits_.data() + static_cast<size_t>(stored) * stride_;
}

const uint8_t* SimBitmap::row(int32_t y) const {
    return const_cast<SimBitmap*>(this)->row(y);
}

Colour SimBitmap::colourAt(int32_t x, int32_t y) const {
    const uint8_t* r = row(y);
    const auto bpp = format_.bitsPerPixel;
    if (bpp <= 8) {
        const size_t bit = static_cast<size_t>(x) * bpp;
        const uint32_t index = (r[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        return index < format_.palette.size() ? format_.palette[index] : 0;
    }
    if (bpp == 24) {
        const uint8_t* p = r + 3 * static_cast<size_t>(x);
        return rgb(p[2], p[1], p[0]);
    }
    uint32_t pixel = 0;
    std::memcpy(&pixel, r + static_cast<size_t>(x) * (bpp / 8), bpp / 8);
    const ChannelMasks& m = format_.masks;
    return rgb(extract(pixel, m.red), extract(pixel, m.green), extract(pixel, m.blue));
}

uint32_t SimBitmap::packed(Colour colour) const {
    const ChannelMasks& m = format_.masks;
    return insert(red(colour), m.red) | insert(green(colour), m.green) |
           insert(blue(colour), m.blue);
}

void SimBitmap::setColour(int32_t x, int32_t y, Colour colour) {
    uint8_t* r = row(y);
    const auto bpp = format_.bitsPerPixel;
    if (bpp <= 8) {
        const size_t bit = static_cast<size_t>(x) * bpp;
        const int shift = static_cast<int>(8 - bpp - bit % 8);
        const auto mask = static_cast<uint8_t>(((1u << bpp) - 1) << shift);
        const uint32_t index = nearestIndex(format_.palette, colour);
        r[bit / 8] = static_cast<uint8_t>((r[bit / 8] & ~mask) | ((index << shift) & mask));
        return;
    }
    if (bpp == 24) {
        uint8_t* p = r + 3 * static_cast<size_t>(x);
        p[0] = static_cast<uint8_t>(blue(colour));
        p[1] = static_cast<uint8_t>(green(colour));
        p[2] = static_cast<uint8_t>(red(colour));
        return;
    }
    const uint32_t pixel = packed(colour);
    std::memcpy(r + static_cast<size_t>(x) * (bpp / 8), &pixel, bpp / 8);
}

bool knownRasterOperation(uint32_t rop) {
    switch (rop) {
        case rop::kSrcCopy:
        case rop::kSrcPaint:
        case rop::kSrcAnd:
        case rop::kSrcInvert:
        case rop::kNotSrcCopy:
        case rop::kDstInvert:
        case rop::kBlackness:
        case rop::kWhiteness:
            return true;
        default:
            return false;
    }
}

bool rasterOperationReadsSource(uint32_t rop) {
    return rop != rop::kDstInvert && rop != rop::kBlackness && rop != rop::kWhiteness;
}

void blit(SimBitmap& dest, int32_t x, int32_t y, int32_t width, int32_t height,
          const SimBitmap* src, int32_t xSrc, int32_t ySrc, uint32_t rop) {
    const bool readsSource = rasterOperationReadsSource(rop) && src != nullptr;
    // Clip the copy to the part that lies inside both bitmaps.
    int64_t i0 = std::max<int64_t>(0, -int64_t{x});
    int64_t j0 = std::max<int64_t>(0, -int64_t{y});
    int64_t i1 = std::min<int64_t>(width, int64_t{dest.width()} - x);
    int64_t j1 = std::min<int64_t>(height, int64_t{dest.height()} - y);
    if (readsSource) {
        i0 = std::max<int64_t>(i0, -int64_t{xSrc});
        j0 = std::max<int64_t>(j0, -int64_t{ySrc});
        i1 = std::min<int64_t>(i1, int64_t{src->width()} - xSrc);
        j1 = std::min<int64_t>(j1, int64_t{src->height()} - ySrc);
    }
    const bool sameLayout24 = readsSource && rop == rop::kSrcCopy && dest.bitsPerPixel() == 24 &&
                              src->bitsPerPixel() == 24;
    for (int64_t j = j0; j < j1; ++j) {
        const auto dy = static_cast<int32_t>(y + j);
        const auto sy = static_cast<int32_t>(ySrc + j);
        if (sameLayout24 && i0 < i1) {
            std::memmove(dest.row(dy) + 3 * (x + i0), src->row(sy) + 3 * (xSrc + i0),
                         static_cast<size_t>(3 * (i1 - i0)));
            continue;
        }
        for (int64_t i = i0; i < i1; ++i) {
            const auto dx = static_cast<int32_t>(x + i);
            const Colour s = readsSource ? src->colourAt(static_cast<int32_t>(xSrc + i), sy) : 0;
            dest.setColour(dx, dy, applyRop(rop, s, dest.colourAt(dx, dy)));
        }
    }
}

}  // namespace orv::platform::sim
