// The date of the last compaction, as the server's Settings.ini keeps it.
#pragma once

#include <string>

#include "platform/dates.h"

namespace orv::compact {

// The day in the system's short date format, as long as that text reads back as the same
// day in the system's order of day, month and year; otherwise (a format with month names,
// or with day and month the other way round, say) the launcher's own numeric form in the
// system's order, which it always reads.
std::string LastCompactedText(const platform::Date& day);

}  // namespace orv::compact
