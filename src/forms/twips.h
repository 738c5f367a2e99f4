// Twips, the unit in which the program's windows place their controls (1440 to the
// logical inch), and the screen's pixels that the platform speaks.
#pragma once

#include <cstdint>

namespace orv::forms {

// The screen's pixels per logical inch across, read once per process and kept with the
// same cached value that winPixelsToTwips uses. Until a reading gives a usable value,
// 96 is taken and the screen is asked again next time.
int32_t screenPixelsPerInch();

// Conversions at the screen's density, to the nearest whole unit, halves to even.
int32_t twipsToPixels(int32_t twips);
int32_t pixelsToTwips(int32_t pixels);

}  // namespace orv::forms
