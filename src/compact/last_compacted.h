// The date of the last compaction, as the server's Settings.ini keeps it.
#pragma once

#include <string>

#include "platform/dates.h"

namespace orv::compact {

// The day in the system's short date format, as long as the launcher reads that text
// back as the same day; otherwise (a format with month names, say) the launcher's own
// numeric form in the system's order of day, month and year, which it always reads.
std::string LastCompactedText(const platform::Date& day);

}  // namespace orv::compact
