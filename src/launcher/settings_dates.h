// Dates as Settings.ini keeps them ([Server] LastCompacted): text read and written in the
// system's locale.
#pragma once

#include <optional>
#include <string>

#include "platform/dates.h"
#include "platform/text.h"

namespace orv::launcher {

// The value as a date in the system's locale; no value for a missing value or text that
// is not a date.
std::optional<platform::Date> settingsDate(const OptText& value);

// The date as text that settingsDate reads back as the same day in the system's locale:
// two-digit day and month and four-digit year, in the locale's order, joined by its date
// separator ("09/01/2027" where the day comes first, "01/09/2027" where the month does).
std::string settingsDateText(const platform::Date& date);

// Today's date on the system's clock.
platform::Date today();

}  // namespace orv::launcher
