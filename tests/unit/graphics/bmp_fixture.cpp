#include "unit/graphics/bmp_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/context.h"
#include "platform/sim/gdi.h"

namespace orv::test {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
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

std::vector<Colour> paletteOf(const Drawing& drawing) {
    std::vector<Colour> palette;
    for (const std::string& row : drawing) {
        for (char letter : row) {
            const Colour c = colourOf(letter);
            if (std::find(palette.begin(), palette.end(), c) == palette.end()) {
                palette.push_back(c);
            }
        }
    }
    return palette;
}

// One row's pixel bytes in the layout's depth.
std::vector<uint8_t> rowBytes(const std::string& row, const BmpLayout& layout,
                              const std::vector<Colour>& palette) {
    std::vector<uint8_t> out;
    const uint16_t bpp = layout.bitsPerPixel;
    if (bpp <= 8) {
        out.assign((row.size() * bpp + 7) / 8, 0);
        for (size_t x = 0; x < row.size(); ++x) {
            const auto index = static_cast<uint32_t>(
                std::find(palette.begin(), palette.end(), colourOf(row[x])) - palette.begin());
            const size_t bit = x * bpp;
            out[bit / 8] |= static_cast<uint8_t>(index << (8 - bpp - bit % 8));
        }
        return out;
    }
    for (char letter : row) {
        const Colour c = colourOf(letter);
        if (bpp == 16) {
            put16(out, layout.bitFields
                           ? ((red(c) >> 3) << 11) | ((green(c) >> 2) << 5) | (blue(c) >> 3)
                           : ((red(c) >> 3) << 10) | ((green(c) >> 3) << 5) | (blue(c) >> 3));
        } else {
            out.push_back(static_cast<uint8_t>(blue(c)));
            out.push_back(static_cast<uint8_t>(green(c)));
            out.push_back(static_cast<uint8_t>(red(c)));
            if (bpp == 32) {
                out.push_back(0);
            }
        }
    }
    return out;
}

}  // namespace

Colour colourOf(char letter) {
    switch (letter) {
        case 'm':
            return kMagenta;
        case 'w':
            return kWhite;
        case 'k':
            return kBlack;
        case 'r':
            return kRed;
        case 'g':
            return kGreen;
        case 'b':
            return kBlue;
        case 'n':
            return 0xFF00FE;
        case 'p':
            return 0xFF01FF;
        case 'q':
            return 0xFE00FF;
        default:
            throw std::invalid_argument(std::string("no colour for the letter ") + letter);
    }
}

std::vector<uint8_t> bmpFile(const Drawing& drawing, const BmpLayout& layout) {
    const auto width = static_cast<uint32_t>(drawing.empty() ? 0 : drawing.front().size());
    const auto height = static_cast<uint32_t>(drawing.size());
    const std::vector<Colour> palette =
        layout.bitsPerPixel <= 8 ? paletteOf(drawing) : std::vector<Colour>{};
    const bool masks = layout.bitFields && layout.bitsPerPixel > 8;

    std::vector<uint8_t> pixels;
    for (uint32_t r = 0; r < height; ++r) {
        const std::string& row = drawing[layout.topDown ? r : height - 1 - r];
        std::vector<uint8_t> bytes = rowBytes(row, layout, palette);
        if (layout.padRows) {
            bytes.resize((bytes.size() + 3) / 4 * 4, 0);
        }
        pixels.insert(pixels.end(), bytes.begin(), bytes.end());
    }
    const uint32_t offset = 14 + 40 + (masks ? 12 : 0) + 4 * static_cast<uint32_t>(palette.size());

    std::vector<uint8_t> file{'B', 'M'};
    put32(file, offset + static_cast<uint32_t>(pixels.size()));
    put32(file, 0);
    put32(file, offset);
    put32(file, 40);
    put32(file, width);
    put32(file, layout.topDown ? static_cast<uint32_t>(-static_cast<int32_t>(height)) : height);
    put16(file, 1);
    put16(file, layout.bitsPerPixel);
    put32(file, masks ? 3 : 0);
    put32(file, static_cast<uint32_t>(pixels.size()));
    put32(file, 2835);
    put32(file, 2835);
    put32(file, static_cast<uint32_t>(palette.size()));
    put32(file, 0);
    if (masks) {
        const bool is16 = layout.bitsPerPixel == 16;
        put32(file, is16 ? 0xF800 : 0xFF0000);
        put32(file, is16 ? 0x07E0 : 0x00FF00);
        put32(file, is16 ? 0x001F : 0x0000FF);
    }
    for (Colour c : palette) {
        put32(file, blue(c) | (green(c) << 8) | (red(c) << 16));
    }
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

std::vector<std::vector<Colour>> pixelsOf24BitFile(const std::vector<uint8_t>& file) {
    auto u32 = [&file](size_t at) {
        return uint32_t{file.at(at)} | (uint32_t{file.at(at + 1)} << 8) |
               (uint32_t{file.at(at + 2)} << 16) | (uint32_t{file.at(at + 3)} << 24);
    };
    const uint32_t offset = u32(10);
    const uint32_t width = u32(18);
    const uint32_t height = u32(22);
    if (file.at(28) != 24 || u32(30) != 0 || height > 0x7FFFFFFF) {
        throw std::invalid_argument("not a 24-bit bottom-up file");
    }
    const size_t stride = (width * 3 + 3) / 4 * 4;
    std::vector<std::vector<Colour>> pixels(height, std::vector<Colour>(width));
    for (uint32_t r = 0; r < height; ++r) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = offset + r * stride + 3 * x;
            pixels[height - 1 - r][x] = uint32_t{file.at(at + 2)} |
                                        (uint32_t{file.at(at + 1)} << 8) |
                                        (uint32_t{file.at(at)} << 16);
        }
    }
    return pixels;
}

platform::BitmapHandle loadDrawing(const Drawing& drawing, const BmpLayout& layout) {
    auto& gdi = dynamic_cast<platform::sim::SimGdi&>(platform::gdi());
    gdi.registerBitmapResource("FIXTURE", bmpFile(drawing, layout));
    return gdi.loadBitmapResource("FIXTURE");
}

std::vector<uint8_t> resourceFile(const std::string& name) {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the resource file " + name);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace orv::test
