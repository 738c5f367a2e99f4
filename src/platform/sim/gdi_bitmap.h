// The pixels of a simulated bitmap in the Windows layout, and the copy between two
// bitmaps of any depths that BitBlt does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv::platform::sim {

// A colour value: red in bits 0-7, green in bits 8-15, blue in bits 16-23.
using Colour = uint32_t;

struct ChannelMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

// The layout of a bitmap's pixels.
struct PixelFormat {
    uint16_t bitsPerPixel = 24;
    // 16 and 32 bits: where each channel lies in the pixel (5-5-5 and 8-8-8 unless the
    // bitmap says otherwise).
    ChannelMasks masks;
    // 1, 4 and 8 bits: the colour of each index.
    std::vector<Colour> palette;
};

// The standard masks of a depth (none for the palette depths).
ChannelMasks standardMasks(uint16_t bitsPerPixel);

// The bytes of one stored row: the row's bits raised to a multiple of 4 bytes.
size_t dibStride(int32_t width, uint16_t bitsPerPixel);

// Pixels in real memory, rows padded to 4 bytes, stored bottom-up unless top-down.
class SimBitmap {
  public:
    // No value when the memory cannot be had (the simulated machine caps one bitmap at
    // 256 MiB) or the size is not positive.
    static std::optional<SimBitmap> make(int32_t width, int32_t height, PixelFormat format,
                                         bool topDown);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const PixelFormat& format() const { return format_; }
    uint16_t bitsPerPixel() const { return format_.bitsPerPixel; }
    bool topDown() const { return topDown_; }
    size_t stride() const { return stride_; }
    uint8_t* bits() { return bits_.data(); }
    const uint8_t* bits() const { return bits_.data(); }
    // The start of picture row y (0 is the top row) in memory.
    uint8_t* row(int32_t y);
    const uint8_t* row(int32_t y) const;

    Colour colourAt(int32_t x, int32_t y) const;
    void setColour(int32_t x, int32_t y, Colour colour);

  private:
    SimBitmap() = default;
    uint32_t packed(Colour colour) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    PixelFormat format_;
    bool topDown_ = false;
    size_t stride_ = 0;
    std::vector<uint8_t> bits_;
};

// Whether a raster operation is one the simulation carries out, and whether it reads
// the source.
bool knownRasterOperation(uint32_t rop);
bool rasterOperationReadsSource(uint32_t rop);

// BitBlt between two bitmaps, clipped to both; src is ignored (and may be null) for an
// operation that does not read the source. Each pixel passes through its colour value,
// so any depth converts to any other.
void blit(SimBitmap& dest, int32_t x, int32_t y, int32_t width, int32_t height,
          const SimBitmap* src, int32_t xSrc, int32_t ySrc, uint32_t rop);

}  // namespace orv::platform::sim
