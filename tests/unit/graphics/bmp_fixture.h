// Small .bmp files written from pictures drawn as text, one character per pixel, rows
// from the top, for the simulated machine's picture resources.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace orv::test {

using Colour = uint32_t;  // red in bits 0-7, green 8-15, blue 16-23

inline constexpr Colour kMagenta = 0xFF00FF;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGreen = 0x00FF00;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kBlack = 0x000000;

// The colour of each letter: m magenta, w white, k black, r red, g green, b blue; the
// near-magentas differ by one in one channel: n (red 254), p (green 1), q (blue 254).
Colour colourOf(char letter);

// A picture drawn as text: every row the same length.
using Drawing = std::vector<std::string>;

struct BmpLayout {
    uint16_t bitsPerPixel = 24;
    bool topDown = false;
    // 16 and 32 bits: channel masks after the header (BI_BITFIELDS); 16 bits: 5-6-5.
    bool bitFields = false;
    // Rows padded to 4 bytes as every .bmp file must; false writes them unpadded.
    bool padRows = true;
};

// The file of a drawing. Palette depths take their palette from the drawing's colours
// in order of first appearance.
std::vector<uint8_t> bmpFile(const Drawing& drawing, const BmpLayout& layout = {});

// The pixels of a 24-bit, bottom-up, padded file, read straight from its bytes: colour
// at [y][x], y from the top.
std::vector<std::vector<Colour>> pixelsOf24BitFile(const std::vector<uint8_t>& file);

// Registers a drawing as a picture resource and loads it: the caller owns the bitmap.
platform::BitmapHandle loadDrawing(const Drawing& drawing, const BmpLayout& layout = {});

// The bytes of a file beside the tests (the resources folder of the repository).
std::vector<uint8_t> resourceFile(const std::string& name);

}  // namespace orv::test
