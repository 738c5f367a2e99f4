// The date of the last compaction, as the server's Settings.ini keeps it.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/dates.h"

namespace orv::compact {

// The day in the system's short date format, as long as the launcher reads that text
// back as the same day; otherwise (a format with month names, say) the day in the
// locale's order of day, month and year, with two-digit day and month, four-digit year
// and the locale's date separator, which it always reads.
std::string LastCompactedText(const platform::Date& day, const platform::LocaleInfo& locale);

}  // namespace orv::compact
