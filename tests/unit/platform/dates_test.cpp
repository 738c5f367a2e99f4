#include "platform/dates.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace orv::platform {
namespace {

LocaleInfo localeOf(DateOrder order, std::string dateSeparator = "/",
                    std::string timeSeparator = ":") {
    LocaleInfo locale;
    locale.dateOrder = order;
    locale.dateSeparator = std::move(dateSeparator);
    locale.timeSeparator = std::move(timeSeparator);
    return locale;
}

constexpr auto kDmy = DateOrder::DayMonthYear;
constexpr auto kMdy = DateOrder::MonthDayYear;
constexpr auto kYmd = DateOrder::YearMonthDay;

TEST(ParseDate, ReadsDatesInTheLocaleAndRejectsTheRest) {
    struct Row {
        const char* text;
        DateOrder order;
        const char* separator;
        std::optional<Date> expected;
    };
    const std::array rows{
        Row{"09/12/2026", kDmy, "/", Date{2026, 12, 9}},
        Row{"09/12/2026", kMdy, "/", Date{2026, 9, 12}},
        Row{"9/12/26", kDmy, "/", Date{2026, 12, 9}},
        Row{"12/9/26", kMdy, "/", Date{2026, 12, 9}},
        Row{"2026-12-09", kDmy, "/", Date{2026, 12, 9}},
        Row{"2026-12-09", kMdy, "/", Date{2026, 12, 9}},
        Row{"2026/12/09", kYmd, "/", Date{2026, 12, 9}},
        Row{"26/12/09", kYmd, "/", Date{2026, 12, 9}},
        Row{"09.12.2026", kDmy, ".", Date{2026, 12, 9}},
        Row{"09-12-2026", kDmy, "/", Date{2026, 12, 9}},
        Row{"09. 12. 2026", kDmy, ". ", Date{2026, 12, 9}},
        Row{"  09/12/2026\t", kDmy, "/", Date{2026, 12, 9}},
        // Two-digit years fall into 1930-2029.
        Row{"1/1/29", kDmy, "/", Date{2029, 1, 1}},
        Row{"1/1/30", kDmy, "/", Date{1930, 1, 1}},
        Row{"1/1/00", kDmy, "/", Date{2000, 1, 1}},
        Row{"29/02/2024", kDmy, "/", Date{2024, 2, 29}},
        Row{"31/12/9999", kDmy, "/", Date{9999, 12, 31}},
        // Not dates.
        Row{"", kDmy, "/", std::nullopt},
        Row{"   ", kDmy, "/", std::nullopt},
        Row{"never", kDmy, "/", std::nullopt},
        Row{"12", kDmy, "/", std::nullopt},
        Row{"12/2026", kDmy, "/", std::nullopt},
        Row{"31/02/2026", kDmy, "/", std::nullopt},
        Row{"29/02/2025", kDmy, "/", std::nullopt},
        Row{"13/12/2026", kMdy, "/", Date{2026, 12, 13}},
        Row{"00/12/2026", kDmy, "/", std::nullopt},
        Row{"09/00/2026", kDmy, "/", std::nullopt},
        Row{"09/12/2026x", kDmy, "/", std::nullopt},
        Row{"09/12/2026 10:00", kDmy, "/", Date{2026, 12, 9}},
        Row{"09/12-2026", kDmy, "/", std::nullopt},
        Row{"09//12/2026", kDmy, "/", std::nullopt},
        Row{"009/12/2026", kDmy, "/", std::nullopt},
        Row{"09/12/20261", kDmy, "/", std::nullopt},
        Row{"09/12/0099", kDmy, "/", std::nullopt},
        Row{"-9/12/2026", kDmy, "/", std::nullopt},
        Row{"09 12 2026", kDmy, "/", std::nullopt},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": \"" << row.text << "\"");
        EXPECT_EQ(parseDate(row.text, localeOf(row.order, row.separator)), row.expected);
    }
}

TEST(ParseDate, DayAndMonthTheOtherWayRoundOnlyWhenTheLocaleOrderGivesNoDay) {
    struct Row {
        const char* text;
        DateOrder order;
        std::optional<Date> expected;
    };
    const std::array rows{
        Row{"01/13/2027", kDmy, Date{2027, 1, 13}},
        Row{"12/31/2026", kDmy, Date{2026, 12, 31}},
        Row{"02/29/2024", kDmy, Date{2024, 2, 29}},
        Row{"1-13-27", kDmy, Date{2027, 1, 13}},
        Row{"12/01/2027", kDmy, Date{2027, 1, 12}},  // the locale's order first
        Row{"13/01/2027", kMdy, Date{2027, 1, 13}},
        Row{"31.12.26", kMdy, Date{2026, 12, 31}},
        Row{"01/12/2027", kMdy, Date{2027, 1, 12}},
        Row{"27/13/01", kYmd, Date{2027, 1, 13}},
        Row{"27/12/01", kYmd, Date{2027, 12, 1}},
        // A year of three or four digits first reads year first in every locale.
        Row{"2027/13/01", kYmd, Date{2027, 1, 13}},
        Row{"2027-13-01", kDmy, Date{2027, 1, 13}},
        Row{"2027-13-01", kMdy, Date{2027, 1, 13}},
        Row{"2027-12-01", kDmy, Date{2027, 12, 1}},
        // No real day either way round.
        Row{"31/02/2027", kDmy, std::nullopt},
        Row{"02/31/2027", kDmy, std::nullopt},
        Row{"31/02/2027", kMdy, std::nullopt},
        Row{"02/31/2027", kMdy, std::nullopt},
        Row{"29/02/2025", kMdy, std::nullopt},
        Row{"02/30/2024", kDmy, std::nullopt},
        Row{"13/13/2027", kDmy, std::nullopt},
        Row{"00/13/2027", kMdy, std::nullopt},
        Row{"2027/31/02", kYmd, std::nullopt},
        Row{"2027/02/31", kDmy, std::nullopt},
        // Only day and month change places, never the year.
        Row{"27/13/01", kMdy, std::nullopt},
        Row{"27/13/01", kDmy, std::nullopt},
        Row{"01/31/13", kYmd, std::nullopt},
        Row{"013/01/2027", kMdy, std::nullopt},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": \"" << row.text << "\"");
        EXPECT_EQ(parseDate(row.text, localeOf(row.order)), row.expected);
    }
}

// Every day of a leap year, written in the locale's order and the other way round.
TEST(ParseDate, EveryDayReadsInTheLocaleOrderAndTheOtherWayRoundPastThe12th) {
    struct Row {
        DateOrder order;
        const char* inOrder;
        const char* otherWayRound;
    };
    const std::array rows{
        Row{kDmy, "dd/MM/yyyy", "MM/dd/yyyy"},
        Row{kMdy, "M/d/yyyy", "d/M/yyyy"},
        Row{kYmd, "yy/MM/dd", "yy/dd/MM"},
    };
    for (const Row& row : rows) {
        const LocaleInfo locale = localeOf(row.order);
        for (Date day{2024, 1, 1}; day.year == 2024; day = addDays(day, 1)) {
            const std::string inOrder = formatDate(day, row.inOrder, locale);
            const std::string otherWayRound = formatDate(day, row.otherWayRound, locale);
            SCOPED_TRACE(inOrder + " " + otherWayRound);
            EXPECT_EQ(parseDate(inOrder, locale), day);
            EXPECT_EQ(parseDateInLocaleOrder(inOrder, locale), day);
            // Up to the 12th the text is another day in the locale's order.
            const std::optional<Date> asWritten =
                day.day <= 12 ? std::optional(Date{2024, day.day, day.month}) : std::nullopt;
            EXPECT_EQ(parseDate(otherWayRound, locale), day.day <= 12 ? asWritten : day);
            EXPECT_EQ(parseDateInLocaleOrder(otherWayRound, locale), asWritten);
        }
    }
}

TEST(ParseDate, DateFollowedByARealTimeIsThatDate) {
    LocaleInfo english = localeOf(kMdy);
    LocaleInfo spanish = localeOf(kDmy);
    spanish.amDesignator = "a. m.";
    spanish.pmDesignator = "p. m.";
    LocaleInfo german = localeOf(kDmy, ".");
    german.amDesignator = "";
    german.pmDesignator = "";
    LocaleInfo dotTime = localeOf(kDmy, "/", ".");
    const LocaleInfo dayFirst = localeOf(kDmy);
    const LocaleInfo yearFirst = localeOf(kYmd, "-");
    struct Row {
        const char* text;
        const LocaleInfo* locale;
        std::optional<Date> expected;
    };
    constexpr Date kDecember9{2026, 12, 9};
    const std::array rows{
        Row{"09/12/2026 14:05", &dayFirst, kDecember9},
        Row{"09/12/2026 14:05:07", &dayFirst, kDecember9},
        Row{"09/12/2026 0:00", &dayFirst, kDecember9},
        Row{"09/12/2026 23:59:59", &dayFirst, kDecember9},
        Row{"09/12/2026 \t 09:05 ", &dayFirst, kDecember9},
        Row{"09/12/2026 2:05 PM", &dayFirst, kDecember9},
        Row{"09/12/2026 12:00 am", &dayFirst, kDecember9},
        Row{"09/12/2026 2:05:07pM", &dayFirst, kDecember9},
        Row{"12/9/2026 2:05:07 PM", &english, kDecember9},
        Row{"13/12/2026 1:00 AM", &english, Date{2026, 12, 13}},
        Row{"12/13/2026 13:00", &dayFirst, Date{2026, 12, 13}},
        Row{"2026-12-09 14:05", &yearFirst, kDecember9},
        Row{"26-12-09 2:05 PM", &yearFirst, kDecember9},
        Row{"09/12/2026 2:05 p. m.", &spanish, kDecember9},
        Row{"09/12/2026 11:05 A. M.", &spanish, kDecember9},
        Row{"09.12.2026 2:05 PM", &german, kDecember9},
        Row{"09.12.2026 2:05 am", &german, kDecember9},
        Row{"09/12/2026 14.05", &dotTime, kDecember9},
        Row{"09/12/2026 14.05.07", &dotTime, kDecember9},
        Row{"09/12/2026 14:05:07", &dotTime, kDecember9},
        // Times that do not exist.
        Row{"09/12/2026 25:00", &dayFirst, std::nullopt},
        Row{"09/12/2026 24:00", &dayFirst, std::nullopt},
        Row{"09/12/2026 14:60", &dayFirst, std::nullopt},
        Row{"09/12/2026 14:05:60", &dayFirst, std::nullopt},
        Row{"09/12/2026 13:05 PM", &dayFirst, std::nullopt},
        Row{"09/12/2026 0:05 AM", &dayFirst, std::nullopt},
        // Not a time, or not after a date.
        Row{"09/12/2026 14", &dayFirst, std::nullopt},
        Row{"09/12/2026 14:", &dayFirst, std::nullopt},
        Row{"09/12/2026 14:5", &dayFirst, std::nullopt},
        Row{"09/12/2026 14:05:", &dayFirst, std::nullopt},
        Row{"09/12/2026 14:05:07.123", &dayFirst, std::nullopt},
        Row{"09/12/2026 114:05", &dayFirst, std::nullopt},
        Row{"09/12/2026 14.05:07", &dotTime, std::nullopt},
        Row{"09/12/2026 14.05", &dayFirst, std::nullopt},
        Row{"09/12/2026 PM", &dayFirst, std::nullopt},
        Row{"09/12/2026 PM 2:05", &dayFirst, std::nullopt},
        Row{"09/12/2026 2:05 PM PM", &dayFirst, std::nullopt},
        Row{"09/12/2026 2:05 P", &dayFirst, std::nullopt},
        Row{"09/12/2026 2:05 PM", &spanish, std::nullopt},
        Row{"09/12/2026 14:05 x", &dayFirst, std::nullopt},
        Row{"09/12/2026 x", &dayFirst, std::nullopt},
        Row{"09/12/2026 14:05 09/12/2026", &dayFirst, std::nullopt},
        Row{"09/12/202614:05", &dayFirst, std::nullopt},
        Row{"09/12/2026T14:05", &dayFirst, std::nullopt},
        Row{"14:05", &dayFirst, std::nullopt},
        Row{"14:05:07", &dayFirst, std::nullopt},
        Row{"2:05 PM", &dayFirst, std::nullopt},
        Row{"14:05 09/12/2026", &dayFirst, std::nullopt},
        Row{"09/12 14:05", &dayFirst, std::nullopt},
        // Four numbers, and days that neither order gives, with or without a time.
        Row{"09/12/2026/1", &dayFirst, std::nullopt},
        Row{"09/12/2026 1", &dayFirst, std::nullopt},
        Row{"1/2/3/4", &dayFirst, std::nullopt},
        Row{"31/02/2026 10:00", &dayFirst, std::nullopt},
        Row{"02/31/2026 10:00", &dayFirst, std::nullopt},
        Row{"31/02/2026 10:00", &english, std::nullopt},
        Row{"02/31/2026 10:00", &english, std::nullopt},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": \"" << row.text << "\"");
        EXPECT_EQ(parseDate(row.text, *row.locale), row.expected);
        // Only the plain date reads in the locale's order alone.
        EXPECT_EQ(parseDateInLocaleOrder(row.text, *row.locale), std::nullopt);
    }
}

TEST(Dates, DayNumbersAndAddingDays) {
    EXPECT_EQ(dayNumber(Date{1601, 1, 1}), 0);
    EXPECT_EQ(dateFromDayNumber(0), (Date{1601, 1, 1}));
    struct Row {
        Date from;
        int64_t days;
        Date expected;
    };
    const std::array rows{
        Row{Date{2026, 12, 9}, 28, Date{2027, 1, 6}},
        Row{Date{2026, 12, 9}, -28, Date{2026, 11, 11}},
        Row{Date{2024, 2, 28}, 1, Date{2024, 2, 29}},
        Row{Date{2025, 2, 28}, 1, Date{2025, 3, 1}},
        Row{Date{2000, 2, 28}, 1, Date{2000, 2, 29}},
        Row{Date{1900, 2, 28}, 1, Date{1900, 3, 1}},
        Row{Date{1899, 12, 30}, 1, Date{1899, 12, 31}},
        Row{Date{1200, 3, 1}, -1, Date{1200, 2, 29}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(addDays(rows[i].from, rows[i].days), rows[i].expected);
        EXPECT_EQ(dateFromDayNumber(dayNumber(rows[i].expected)), rows[i].expected);
    }
    EXPECT_LT((Date{2026, 12, 8}), (Date{2026, 12, 9}));
    EXPECT_LT((Date{2025, 12, 31}), (Date{2026, 1, 1}));
    EXPECT_EQ(dayOfWeek(Date{2026, 12, 9}), 3);  // a Wednesday
    EXPECT_EQ(dayOfWeek(Date{1601, 1, 1}), 1);
}

TEST(Dates, FileTimesCountFrom1601InHundredNanoseconds) {
    const DateTime when{2026, 12, 9, 14, 5, 7, 123};
    EXPECT_EQ(fileTimeOf(DateTime{1601, 1, 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(fileTimeOf(DateTime{1601, 1, 2, 0, 0, 0, 1}), (86400000LL + 1) * 10000);
    EXPECT_EQ(dateTimeOfFileTime(fileTimeOf(when)), when);
    EXPECT_EQ(dateTimeFromMilliseconds(millisecondsSince1601(when) + 1000 * 60 * 60 * 10),
              (DateTime{2026, 12, 10, 0, 5, 7, 123}));
}

TEST(FormatDateTime, WindowsPicturesWithTheLocaleSeparators) {
    const DateTime morning{2026, 3, 4, 9, 5, 7, 45};
    const DateTime evening{2026, 12, 19, 0, 30, 0, 0};
    const DateTime afternoon{2026, 12, 19, 13, 7, 59, 0};
    LocaleInfo german = localeOf(kDmy, ".");
    LocaleInfo us = localeOf(kMdy, "/");
    us.amDesignator = "AM";
    us.pmDesignator = "PM";
    struct Row {
        DateTime when;
        const char* picture;
        const LocaleInfo* locale;
        const char* expected;
    };
    const std::array rows{
        Row{morning, "dd/MM/yyyy", &us, "04/03/2026"},
        Row{morning, "d/M/yyyy", &us, "4/3/2026"},
        Row{morning, "M/d/yyyy", &us, "3/4/2026"},
        Row{morning, "yyyy-MM-dd", &us, "2026-03-04"},
        Row{morning, "dd/MM/yyyy", &german, "04.03.2026"},
        Row{morning, "d/M/yy", &german, "4.3.26"},
        Row{morning, "y", &us, "26"},
        Row{DateTime{2005, 1, 2, 0, 0, 0, 0}, "y/yy", &us, "5/05"},
        Row{morning, "HH:mm:ss", &us, "09:05:07"},
        Row{morning, "H:m:s", &us, "9:5:7"},
        Row{morning, "h:mm tt", &us, "9:05 AM"},
        Row{evening, "h:mm tt", &us, "12:30 AM"},
        Row{afternoon, "h:mm tt", &us, "1:07 PM"},
        Row{afternoon, "hh:mm t", &us, "01:07 P"},
        Row{afternoon, "HH:mm", &german, "13:07"},
        Row{morning, "dd/MM/yyyy h:mm tt", &us, "04/03/2026 9:05 AM"},
        Row{morning, "ddd dddd MMM MMMM", &us, "Wed Wednesday Mar March"},
        Row{morning, "'Day' d 'o''clock'", &us, "Day 4 o'clock"},
        Row{morning, "dd-MM_yyyy", &german, "04-03_2026"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.picture);
        EXPECT_EQ(formatDateTime(row.when, row.picture, *row.locale), row.expected);
    }
}

TEST(FormatDateTime, ShortDateUsesTheLocalePattern) {
    LocaleInfo locale = localeOf(kYmd, "-");
    locale.shortDatePattern = "yyyy-MM-dd";
    EXPECT_EQ(formatShortDate(Date{2026, 12, 9}, locale), "2026-12-09");
    EXPECT_EQ(parseDate(formatShortDate(Date{2026, 12, 9}, locale), locale), (Date{2026, 12, 9}));
}

TEST(FormatLogTimeStamp, TwoDigitFieldsTwentyFourHoursAndMilliseconds) {
    struct Row {
        DateTime when;
        const char* dateSeparator;
        const char* timeSeparator;
        const char* expected;
    };
    const std::array rows{
        Row{DateTime{2026, 12, 9, 14, 5, 7, 3}, "/", ":", "09/12/26 14:05:07.003"},
        Row{DateTime{2026, 12, 9, 14, 5, 7, 3}, ".", ":", "09.12.26 14:05:07.003"},
        Row{DateTime{2026, 12, 9, 14, 5, 7, 3}, "-", ".", "09-12-26 14.05.07.003"},
        Row{DateTime{2001, 1, 2, 0, 0, 0, 0}, "/", ":", "02/01/01 00:00:00.000"},
        Row{DateTime{2029, 11, 30, 23, 59, 59, 999}, "/", ":", "30/11/29 23:59:59.999"},
        Row{DateTime{2026, 6, 5, 12, 0, 1, 40}, "/", ":", "05/06/26 12:00:01.040"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        // The month/day order of the locale does not move the fields.
        EXPECT_EQ(
            formatLogTimeStamp(row.when, localeOf(kMdy, row.dateSeparator, row.timeSeparator)),
            row.expected);
    }
}

}  // namespace
}  // namespace orv::platform
