// The "Date" text of a trusted-location entry.
#pragma once

#include <string>

#include "platform/clock.h"

namespace orv::launcher {

// "dd/mm/yyyy H:MM AMPM" with the locale's date and time separators and its morning and
// afternoon designators: two-digit day and month, four-digit year, the hour on the
// 12-hour clock without a leading zero, two-digit minutes (14:05 on 9 December 2026
// gives "09/12/2026 2:05 PM").
std::string FormatTrustedLocationDate(const platform::DateTime& when,
                                      const platform::LocaleInfo& locale);

}  // namespace orv::launcher
