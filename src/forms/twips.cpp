#include "forms/twips.h"

#include <cmath>

#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/system.h"

namespace orv::forms {

namespace {

constexpr int32_t kTwipsPerInch = 1440;
constexpr int32_t kUsualPixelsPerInch = 96;

int32_t roundHalfEven(double value) {
    // nearbyint rounds in the current rounding mode, which is to nearest, halves to even.
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

int32_t screenPixelsPerInch() {
    int32_t& cached = platform::processState().twipsPixelsPerInch;
    if (cached == 0) {
        try {
            const int32_t read = platform::system().deviceCaps(0, platform::caps::kLogPixelsX);
            if (read > 0) {
                cached = read;
            }
        } catch (const RuntimeError&) {
            // The screen could not be asked: the usual density serves until it can.
        }
    }
    return cached > 0 ? cached : kUsualPixelsPerInch;
}

int32_t twipsToPixels(int32_t twips) {
    return roundHalfEven(static_cast<double>(twips) * screenPixelsPerInch() / kTwipsPerInch);
}

int32_t pixelsToTwips(int32_t pixels) {
    return roundHalfEven(static_cast<double>(pixels) * kTwipsPerInch / screenPixelsPerInch());
}

}  // namespace orv::forms
