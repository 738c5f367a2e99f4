#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "launcher/trusted_location_date.h"

namespace orv::launcher {
namespace {

TEST(TrustedLocationDate, TwelveHourClockWithTheLocalesSeparatorsAndDesignators) {
    const platform::LocaleInfo english;
    const platform::LocaleInfo german{.dateSeparator = ".",
                                      .timeSeparator = ":",
                                      .amDesignator = "vorm.",
                                      .pmDesignator = "nachm."};
    const platform::LocaleInfo finnish{
        .timeSeparator = ".", .amDesignator = "ap.", .pmDesignator = "ip."};

    struct Row {
        platform::DateTime when;
        const platform::LocaleInfo* locale;
        std::string_view text;
    };
    const std::array kRows{
        Row{{2026, 12, 9, 14, 5, 7, 0}, &english, "09/12/2026 2:05 PM"},
        Row{{2026, 1, 2, 0, 0, 0, 0}, &english, "02/01/2026 12:00 AM"},  // midnight
        Row{{2026, 1, 2, 0, 59, 59, 999}, &english, "02/01/2026 12:59 AM"},
        Row{{2026, 1, 2, 11, 59, 0, 0}, &english, "02/01/2026 11:59 AM"},
        Row{{2026, 1, 2, 12, 0, 0, 0}, &english, "02/01/2026 12:00 PM"},  // noon
        Row{{2026, 1, 2, 23, 9, 0, 0}, &english, "02/01/2026 11:09 PM"},
        Row{{987, 10, 31, 9, 30, 0, 0}, &english, "31/10/0987 9:30 AM"},
        Row{{2026, 12, 9, 14, 5, 7, 0}, &german, "09.12.2026 2:05 nachm."},
        Row{{2026, 12, 9, 8, 5, 7, 0}, &finnish, "09/12/2026 8.05 ap."},
    };
    for (size_t i = 0; i < kRows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << kRows[i].text);
        EXPECT_EQ(FormatTrustedLocationDate(kRows[i].when, *kRows[i].locale), kRows[i].text);
    }
}

}  // namespace
}  // namespace orv::launcher
