#include "platform/sim/bmp_reader.h"

#include <cstring>
#include <limits>

#include "platform/constants.h"

namespace orv::platform::sim {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Little-endian fields of a file, each read only where it lies inside the file.
class Fields {
  public:
    explicit Fields(std::span<const uint8_t> file) : file_(file) {}
    bool has(size_t at, size_t count) const {
        return at <= file_.size() && count <= file_.size() - at;
    }
    uint32_t u32(size_t at) const {
        return file_[at] | (uint32_t{file_[at + 1]} << 8) | (uint32_t{file_[at + 2]} << 16) |
               (uint32_t{file_[at + 3]} << 24);
    }
    uint16_t u16(size_t at) const {
        return static_cast<uint16_t>(file_[at] | (file_[at + 1] << 8));
    }
    int32_t i32(size_t at) const { return static_cast<int32_t>(u32(at)); }

  private:
    std::span<const uint8_t> file_;
};

bool knownDepth(uint16_t bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// The palette or the channel masks; no value when they do not fit in the file.
std::optional<PixelFormat> readFormat(const Fields& f, uint32_t headerSize, uint16_t bpp,
                                      uint32_t compression, uint32_t coloursUsed) {
    PixelFormat format;
    format.bitsPerPixel = bpp;
    format.masks = standardMasks(bpp);
    size_t table = kFileHeaderSize + headerSize;
    if (compression == bi::kBitFields) {
        const size_t at = kFileHeaderSize + kInfoHeaderSize;
        if (!f.has(at, 12)) {
            return std::nullopt;
        }
        format.masks = {f.u32(at), f.u32(at + 4), f.u32(at + 8)};
        if (headerSize == kInfoHeaderSize) {
            table += 12;
        }
    }
    if (bpp <= 8) {
        const uint32_t most = 1u << bpp;
        const uint32_t count = coloursUsed == 0 ? most : coloursUsed;
        if (count > most || !f.has(table, size_t{count} * 4)) {
            return std::nullopt;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = table + size_t{i} * 4;
            const uint32_t quad = f.u32(at);  // blue, green, red, reserved
            format.palette.push_back(((quad >> 16) & 0xFF) | (quad & 0xFF00) |
                                     ((quad & 0xFF) << 16));
        }
    }
    return format;
}

}  // namespace

std::optional<SimBitmap> readBmp(std::span<const uint8_t> file) {
    const Fields f(file);
    if (!f.has(0, kFileHeaderSize + kInfoHeaderSize) || file[0] != 'B' || file[1] != 'M') {
        return std::nullopt;
    }
    const uint32_t pixelsAt = f.u32(10);
    const uint32_t headerSize = f.u32(14);
    const int32_t width = f.i32(18);
    const int32_t height = f.i32(22);
    const uint16_t planes = f.u16(26);
    const uint16_t bpp = f.u16(28);
    const uint32_t compression = f.u32(30);
    if (headerSize < kInfoHeaderSize || !f.has(kFileHeaderSize, headerSize) || planes != 1 ||
        !knownDepth(bpp) || width <= 0 || height == 0 ||
        height == std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    const bool masked = compression == bi::kBitFields && (bpp == 16 || bpp == 32);
    if (compression != bi::kRgb && !masked) {
        return std::nullopt;
    }
    auto format = readFormat(f, headerSize, bpp, compression, f.u32(46));
    if (!format) {
        return std::nullopt;
    }
    const int32_t rows = height < 0 ? -height : height;
    const size_t stride = dibStride(width, bpp);
    if (stride > (file.size() / static_cast<size_t>(rows)) ||
        !f.has(pixelsAt, stride * static_cast<size_t>(rows))) {
        return std::nullopt;
    }
    auto bitmap = SimBitmap::make(width, rows, std::move(*format), height < 0);
    if (bitmap) {
        std::memcpy(bitmap->bits(), file.data() + pixelsAt, stride * static_cast<size_t>(rows));
    }
    return bitmap;
}

}  // namespace orv::platform::sim
