#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compact/last_compacted.h"
#include "compact/progress_bar.h"
#include "launcher/settings_dates.h"
#include "platform/dates.h"
#include "platform/sim/clock.h"
#include "platform/sim/machine.h"

namespace orv::compact {
namespace {

TEST(ProgressBarWidth, ShareOfTheBandLessItsMarginHalvesToEven) {
    struct Row {
        int32_t band;
        int32_t margin;
        int32_t percent;
        int32_t width;
    };
    const std::vector<Row> rows = {
        {7500, 60, 5, 372},  {7500, 60, 27, 2009}, {7500, 60, 100, 7440}, {7500, 60, 150, 7440},
        {7500, 60, -5, 0},   {7500, 60, 0, 0},     {7500, 75, 50, 3712},  {7502, 0, 25, 1876},
        {7506, 0, 25, 1876}, {40, 60, 100, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.percent);
        EXPECT_EQ(ProgressBarWidth(row.band, row.margin, row.percent), row.width);
    }
}

TEST(LastCompacted, TheShortDateWhenTheLauncherReadsItBackOtherwiseTheNumericForm) {
    using platform::DateOrder;
    struct Row {
        platform::LocaleInfo locale;
        const char* text;
        platform::Date day{2026, 12, 9};
    };
    const std::vector<Row> rows = {
        {{}, "09/12/2026"},
        {{.dateSeparator = "/",
          .dateOrder = DateOrder::MonthDayYear,
          .shortDatePattern = "M/d/yyyy"},
         "12/9/2026"},
        {{.dateSeparator = ".", .shortDatePattern = "dd.MM.yyyy"}, "09.12.2026"},
        {{.dateSeparator = "-",
          .dateOrder = DateOrder::YearMonthDay,
          .shortDatePattern = "yyyy-MM-dd"},
         "2026-12-09"},
        // Month names are not read back: the numeric form in the locale's order.
        {{.dateSeparator = "/", .shortDatePattern = "dd-MMM-yy"}, "09/12/2026"},
        {{.dateSeparator = ".",
          .dateOrder = DateOrder::MonthDayYear,
          .shortDatePattern = "MMM d, yyyy"},
         "12.09.2026"},
        // Day and month the other way round from the locale's order: read back only
        // because the day is past 12, so the numeric form, as on every other day.
        {{.dateSeparator = "/",
          .dateOrder = DateOrder::YearMonthDay,
          .shortDatePattern = "yyyy/dd/MM"},
         "2027/01/13",
         {2027, 1, 13}},
        {{.dateSeparator = "/",
          .dateOrder = DateOrder::YearMonthDay,
          .shortDatePattern = "yyyy/dd/MM"},
         "2026/12/09"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        platform::sim::ScopedMachine m;
        m->clock().setLocale(row.locale);
        const std::string text = LastCompactedText(row.day);
        EXPECT_EQ(text, row.text);
        // As the launcher reads it.
        EXPECT_EQ(launcher::settingsDate(text), row.day);
    }
}

}  // namespace
}  // namespace orv::compact
