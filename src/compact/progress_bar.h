// The width of the wizard's progress bar.
#pragma once

#include <cstdint>

namespace orv::compact {

// The bar's width in twips for a percentage of a band bandWidth wide, of which the
// margin at the right end stays free: (bandWidth - margin) * percent / 100, to the
// nearest whole twip, halves to even. A percentage below 0 counts as 0, above 100 as
// 100; a band narrower than its margin gives no bar.
int32_t ProgressBarWidth(int32_t bandWidth, int32_t margin, int32_t percent);

}  // namespace orv::compact
