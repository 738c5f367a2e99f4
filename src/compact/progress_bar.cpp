#include "compact/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace orv::compact {

int32_t ProgressBarWidth(int32_t bandWidth, int32_t margin, int32_t percent) {
    const int32_t clamped = std::clamp(percent, 0, 100);
    const double room = std::max(0.0, static_cast<double>(bandWidth) - margin);
    // nearbyint rounds to nearest, halves to even, in the default rounding mode.
    return static_cast<int32_t>(std::nearbyint(room * clamped / 100.0));
}

}  // namespace orv::compact
