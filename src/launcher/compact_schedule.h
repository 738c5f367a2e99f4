// Whether a compact and repair run of the server's databases is due.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace orv::launcher {

// The days a compaction is first put off by, and the interval when none is set.
inline constexpr int32_t kDefaultDaysBetweenCompaction = 28;

// A settings value as a number: an optional sign, digits with an optional decimal
// point and fraction, and an optional exponent. No value for anything else.
std::optional<double> numericSetting(const OptText& value);
// A number as a 32-bit whole number, a half going to the even neighbour; RuntimeError
// (overflow) beyond 32 bits.
int32_t wholeDays(double value);

// For an online client with a separate server folder: true when the last compaction
// ([Server] LastCompacted of the server copy) lies at least [Server]
// DaysBetweenCompaction days back, the back end is not in use and the compact wizard is
// not loaded. A missing or unreadable date is set to 28 days from today, a missing or
// non-numeric interval to 28, both in the server copy. False, reading and writing
// nothing further, for an offline client or a run in the server folder. Run-time errors
// reach the caller.
bool compactScheduled();

}  // namespace orv::launcher
