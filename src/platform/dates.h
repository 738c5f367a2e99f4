// Calendar arithmetic, reading dates in the system's locale and formatting dates and
// times with Windows pictures. Portable: the locale comes in as a parameter, so the
// same rules run on every backend and in every test.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace orv::platform {

// A calendar day (proleptic Gregorian).
struct Date {
    int32_t year = 1899;
    int32_t month = 12;
    int32_t day = 30;

    friend auto operator<=>(const Date&, const Date&) = default;
    friend bool operator==(const Date&, const Date&) = default;
};

int32_t daysInMonth(int32_t year, int32_t month);
// A real day of the years 100 to 9999 (the range the program's dates live in).
bool isValidDate(int32_t year, int32_t month, int32_t day);

// Days since 1601-01-01 (day 0) and back.
int64_t dayNumber(const Date& date);
Date dateFromDayNumber(int64_t days);
Date addDays(const Date& date, int64_t days);
// The day of a date and time.
Date dateOf(const DateTime& when);
// 0 = Sunday ... 6 = Saturday.
int32_t dayOfWeek(const Date& date);

// Milliseconds since 1601-01-01 00:00:00.000 and back; and the same point in Windows
// file-time units (100 ns).
int64_t millisecondsSince1601(const DateTime& when);
DateTime dateTimeFromMilliseconds(int64_t milliseconds);
int64_t fileTimeOf(const DateTime& when);
DateTime dateTimeOfFileTime(int64_t fileTime);

// Reads text as a date the way the system's own date recognition reads numeric dates:
// three numbers separated by the locale's date separator, "/", "-" or "." (the same one
// twice), in the locale's day/month/year order, except that a first number of three or
// four digits always starts year, month, day ("2026-12-09"). A year of one or two digits
// means 1930-2029 (00-29 are 2000-2029). Where that order gives no real day but the same
// numbers with day and month the other way round do, that day is taken ("13/01/2027" is
// 13 January 2027 where the month comes first; "2027/13/01" is 13 January 2027 too).
// The date may be followed by a blank and a real time of day (h:mm or h:mm:ss with ":"
// or the locale's time separator, hour 0-23, or hour 1-12 with the locale's AM or PM
// designator, "AM"/"PM" where the locale has none, in any letter case), which is then
// ignored. Blanks around the text are ignored. No value for anything else: empty text,
// words, one, two or four numbers, a day that neither order gives, a time that does not
// exist (25:00), a time alone, or other trailing text. Month names are not read.
std::optional<Date> parseDate(std::string_view text, const LocaleInfo& locale);

// Only the plainest form of parseDate: three numbers in the locale's order (or year
// first, as above) and nothing else. What reads here, parseDate reads as the same day.
std::optional<Date> parseDateInLocaleOrder(std::string_view text, const LocaleInfo& locale);

// Formats a date and time with a picture in Windows' notation: d dd ddd dddd (day,
// two digits, English day name abbreviated and full), M MM MMM MMMM (month likewise),
// y yy yyyy (year without century, two digits, full), h hh (12-hour clock), H HH
// (24-hour clock), m mm (minutes), s ss (seconds), t tt (first letter of, or the whole,
// AM/PM designator); text in single quotes is copied ('' is a quote). "/" stands for
// the locale's date separator and ":" for its time separator; every other character
// is copied as it is.
std::string formatDateTime(const DateTime& when, std::string_view picture,
                           const LocaleInfo& locale);
std::string formatDate(const Date& date, std::string_view picture, const LocaleInfo& locale);
// The date in the locale's short date format.
std::string formatShortDate(const Date& date, const LocaleInfo& locale);

// The application log's time stamp "dd/mm/yy hh:nn:ss.mmm" of one clock reading: day,
// month and year in two digits with the date separator, hour 00-23, minutes and
// seconds with the time separator, then "." and three digits of milliseconds.
std::string formatLogTimeStamp(const DateTime& when, const LocaleInfo& locale);

}  // namespace orv::platform
