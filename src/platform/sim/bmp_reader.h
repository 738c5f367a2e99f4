// Reads a .bmp file (BITMAPFILEHEADER, then a BITMAPINFOHEADER or a later version of
// it) into a simulated bitmap: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or
// with channel masks, rows bottom-up or top-down.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/sim/gdi_bitmap.h"

namespace orv::platform::sim {

// No value for anything that is not such a file or whose pixel rows do not fit in it.
std::optional<SimBitmap> readBmp(std::span<const uint8_t> file);

}  // namespace orv::platform::sim
