#include "platform/dates.h"

#include <array>
#include <utility>

namespace orv::platform {

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from 0000-03-01 (the start of the civil algorithm's era count) to 1601-01-01.
constexpr int64_t kDaysTo1601 = 584694;

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

bool isLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

int32_t daysInMonth(int32_t year, int32_t month) {
    static constexpr std::array<int32_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

bool isValidDate(int32_t year, int32_t month, int32_t day) {
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

// The civil-date algorithms count from 0000-03-01 in 400-year eras of 146097 days.
int64_t dayNumber(const Date& date) {
    const int64_t y = int64_t{date.year} - (date.month <= 2 ? 1 : 0);
    const int64_t era = floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t m = date.month;
    const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kDaysTo1601;
}

Date dateFromDayNumber(int64_t days) {
    const int64_t z = days + kDaysTo1601;
    const int64_t era = floorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    Date date;
    date.day = static_cast<int32_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int32_t>(month);
    date.year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return date;
}

Date addDays(const Date& date, int64_t days) {
    return dateFromDayNumber(dayNumber(date) + days);
}

Date dateOf(const DateTime& when) {
    return Date{when.year, when.month, when.day};
}

int32_t dayOfWeek(const Date& date) {
    // 1601-01-01 (day 0) was a Monday.
    const int64_t n = dayNumber(date) + 1;
    return static_cast<int32_t>((n % 7 + 7) % 7);
}

int64_t millisecondsSince1601(const DateTime& when) {
    return dayNumber(dateOf(when)) * kMillisecondsPerDay + int64_t{when.hour} * 3600000 +
           int64_t{when.minute} * 60000 + int64_t{when.second} * 1000 + when.millisecond;
}

DateTime dateTimeFromMilliseconds(int64_t milliseconds) {
    const int64_t days = floorDiv(milliseconds, kMillisecondsPerDay);
    int64_t rest = milliseconds - days * kMillisecondsPerDay;
    const Date date = dateFromDayNumber(days);
    DateTime when;
    when.year = date.year;
    when.month = date.month;
    when.day = date.day;
    when.hour = static_cast<int32_t>(rest / 3600000);
    rest %= 3600000;
    when.minute = static_cast<int32_t>(rest / 60000);
    rest %= 60000;
    when.second = static_cast<int32_t>(rest / 1000);
    when.millisecond = static_cast<int32_t>(rest % 1000);
    return when;
}

int64_t fileTimeOf(const DateTime& when) {
    return millisecondsSince1601(when) * 10000;
}

DateTime dateTimeOfFileTime(int64_t fileTime) {
    return dateTimeFromMilliseconds(floorDiv(fileTime, 10000));
}

// ---- Reading dates ----

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes a run of digits off the front of the text; empty when there is none.
std::string_view takeDigits(std::string_view& text) {
    size_t n = 0;
    while (n < text.size() && isDigit(text[n])) {
        ++n;
    }
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// Takes one accepted date separator off the front; empty when there is none.
std::string_view takeSeparator(std::string_view& text, const LocaleInfo& locale) {
    const std::array<std::string_view, 4> accepted{locale.dateSeparator, "/", "-", "."};
    for (std::string_view separator : accepted) {
        if (!separator.empty() && text.substr(0, separator.size()) == separator) {
            text.remove_prefix(separator.size());
            return separator;
        }
    }
    return {};
}

int32_t valueOf(std::string_view digits) {
    int32_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// A year field: one or two digits are windowed into 1930-2029; three or four are taken
// as they are. No value for longer fields.
std::optional<int32_t> yearOf(std::string_view digits) {
    if (digits.size() > 4) {
        return std::nullopt;
    }
    const int32_t value = valueOf(digits);
    if (digits.size() <= 2) {
        return value < 30 ? 2000 + value : 1900 + value;
    }
    return value;
}

using DateFields = std::array<std::string_view, 3>;

// Takes three runs of digits joined by one accepted date separator (the same one twice)
// off the front of the text; no value when the text does not start that way.
std::optional<DateFields> takeDateFields(std::string_view& text, const LocaleInfo& locale) {
    DateFields fields;
    std::string_view firstSeparator;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            const std::string_view separator = takeSeparator(text, locale);
            if (separator.empty() || (i == 2 && separator != firstSeparator)) {
                return std::nullopt;
            }
            firstSeparator = separator;
        }
        fields[i] = takeDigits(text);
        if (fields[i].empty()) {
            return std::nullopt;
        }
    }
    return fields;
}

// Which of the three fields holds the year, the month and the day.
struct FieldOrder {
    size_t year;
    size_t month;
    size_t day;
};

// The locale's order, except that a first field of three or four digits is a year and
// starts year, month, day whatever the locale.
FieldOrder fieldOrderOf(const DateFields& fields, const LocaleInfo& locale) {
    if (fields[0].size() >= 3) {
        return FieldOrder{0, 1, 2};
    }
    switch (locale.dateOrder) {
        case DateOrder::DayMonthYear:
            return FieldOrder{2, 1, 0};
        case DateOrder::MonthDayYear:
            return FieldOrder{2, 0, 1};
        case DateOrder::YearMonthDay:
            break;
    }
    return FieldOrder{0, 1, 2};
}

std::optional<Date> dateOfFields(const DateFields& fields, const FieldOrder& order) {
    const std::optional<int32_t> year = yearOf(fields[order.year]);
    if (!year || fields[order.month].size() > 2 || fields[order.day].size() > 2) {
        return std::nullopt;
    }
    const Date date{*year, valueOf(fields[order.month]), valueOf(fields[order.day])};
    if (!isValidDate(date.year, date.month, date.day)) {
        return std::nullopt;
    }
    return date;
}

// Takes the locale's time separator or ":" off the front; empty when there is none.
std::string_view takeTimeSeparator(std::string_view& text, const LocaleInfo& locale) {
    for (std::string_view separator :
         {std::string_view(locale.timeSeparator), std::string_view(":")}) {
        if (!separator.empty() && text.substr(0, separator.size()) == separator) {
            text.remove_prefix(separator.size());
            return separator;
        }
    }
    return {};
}

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// The locale's designator, or the English one where the locale has none.
std::string_view designatorOr(const std::string& designator, std::string_view english) {
    return designator.empty() ? english : std::string_view(designator);
}

bool isDesignator(std::string_view text, const LocaleInfo& locale) {
    return sameIgnoringCase(text, designatorOr(locale.amDesignator, "AM")) ||
           sameIgnoringCase(text, designatorOr(locale.pmDesignator, "PM"));
}

bool isMinutesOrSeconds(std::string_view digits) {
    return digits.size() == 2 && valueOf(digits) <= 59;
}

// A real time of day: h:mm or h:mm:ss (one or two digits of hour, two of minutes and
// seconds, the same time separator twice), hour 0-23; or hour 1-12 followed, blanks
// between allowed, by an AM or PM designator in any letter case.
bool isTimeOfDay(std::string_view text, const LocaleInfo& locale) {
    const std::string_view hour = takeDigits(text);
    const std::string_view separator = takeTimeSeparator(text, locale);
    if (hour.size() > 2 || hour.empty() || separator.empty() ||
        !isMinutesOrSeconds(takeDigits(text))) {
        return false;
    }
    std::string_view seconds = text;
    if (takeTimeSeparator(seconds, locale) == separator) {
        if (!isMinutesOrSeconds(takeDigits(seconds))) {
            return false;
        }
        text = seconds;
    }
    const std::string_view designator = trimBlanks(text);
    if (designator.empty()) {
        return valueOf(hour) <= 23;
    }
    return isDesignator(designator, locale) && valueOf(hour) >= 1 && valueOf(hour) <= 12;
}

}  // namespace

std::optional<Date> parseDateInLocaleOrder(std::string_view text, const LocaleInfo& locale) {
    std::string_view rest = trimBlanks(text);
    const std::optional<DateFields> fields = takeDateFields(rest, locale);
    if (!fields || !rest.empty()) {
        return std::nullopt;
    }
    return dateOfFields(*fields, fieldOrderOf(*fields, locale));
}

std::optional<Date> parseDate(std::string_view text, const LocaleInfo& locale) {
    std::string_view rest = trimBlanks(text);
    const std::optional<DateFields> fields = takeDateFields(rest, locale);
    if (!fields) {
        return std::nullopt;
    }
    if (!rest.empty() && !(isBlank(rest.front()) && isTimeOfDay(trimBlanks(rest), locale))) {
        return std::nullopt;
    }
    FieldOrder order = fieldOrderOf(*fields, locale);
    if (const std::optional<Date> date = dateOfFields(*fields, order)) {
        return date;
    }
    // No such day in the locale's order: the system reads the day and month the other
    // way round when that gives a real day.
    std::swap(order.month, order.day);
    return dateOfFields(*fields, order);
}

// ---- Formatting ----

namespace {

std::string twoDigits(int64_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

std::string numberField(int64_t value, size_t count) {
    return count >= 2 ? twoDigits(value) : std::to_string(value);
}

int32_t twelveHour(int32_t hour) {
    const int32_t h = hour % 12;
    return h == 0 ? 12 : h;
}

std::string yearField(int32_t year, size_t count) {
    if (count >= 3) {
        return std::to_string(year);
    }
    return numberField(year % 100, count);
}

std::string designatorField(const DateTime& when, size_t count, const LocaleInfo& locale) {
    const std::string& designator = when.hour < 12 ? locale.amDesignator : locale.pmDesignator;
    return count >= 2 ? designator : designator.substr(0, 1);
}

std::string dayField(const DateTime& when, size_t count) {
    if (count <= 2) {
        return numberField(when.day, count);
    }
    const std::string_view name = kDayNames[static_cast<size_t>(dayOfWeek(dateOf(when)))];
    return std::string(count == 3 ? name.substr(0, 3) : name);
}

std::string monthField(int32_t month, size_t count) {
    if (count <= 2) {
        return numberField(month, count);
    }
    const std::string_view name = kMonthNames[static_cast<size_t>(month - 1)];
    return std::string(count == 3 ? name.substr(0, 3) : name);
}

// One run of a picture letter ("dd", "MMM", "tt", ...).
std::string pictureField(const DateTime& when, char letter, size_t count,
                         const LocaleInfo& locale) {
    switch (letter) {
        case 'd':
            return dayField(when, count);
        case 'M':
            return monthField(when.month, count);
        case 'y':
            return yearField(when.year, count);
        case 'h':
            return numberField(twelveHour(when.hour), count);
        case 'H':
            return numberField(when.hour, count);
        case 'm':
            return numberField(when.minute, count);
        case 's':
            return numberField(when.second, count);
        case 't':
            return designatorField(when, count, locale);
        default:
            return std::string(count, letter);
    }
}

bool isPictureLetter(char c) {
    return std::string_view("dMyhHmst").find(c) != std::string_view::npos;
}

// Copies a quoted literal starting after the opening quote; returns the index after it.
size_t copyQuoted(std::string_view picture, size_t i, std::string& out) {
    while (i < picture.size()) {
        if (picture[i] == '\'') {
            if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        out += picture[i++];
    }
    return i;
}

}  // namespace

std::string formatDateTime(const DateTime& when, std::string_view picture,
                           const LocaleInfo& locale) {
    std::string out;
    size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        if (c == '\'') {
            i = copyQuoted(picture, i + 1, out);
        } else if (isPictureLetter(c)) {
            size_t count = 1;
            while (i + count < picture.size() && picture[i + count] == c) {
                ++count;
            }
            out += pictureField(when, c, count, locale);
            i += count;
        } else {
            out += c == '/'   ? locale.dateSeparator
                   : c == ':' ? locale.timeSeparator
                              : std::string(1, c);
            ++i;
        }
    }
    return out;
}

std::string formatDate(const Date& date, std::string_view picture, const LocaleInfo& locale) {
    DateTime when;
    when.year = date.year;
    when.month = date.month;
    when.day = date.day;
    return formatDateTime(when, picture, locale);
}

std::string formatShortDate(const Date& date, const LocaleInfo& locale) {
    return formatDate(date, locale.shortDatePattern, locale);
}

std::string formatLogTimeStamp(const DateTime& when, const LocaleInfo& locale) {
    std::string milliseconds = std::to_string(when.millisecond % 1000);
    milliseconds.insert(0, 3 - milliseconds.size(), '0');
    return formatDateTime(when, "dd/MM/yy HH:mm:ss", locale) + "." + milliseconds;
}

}  // namespace orv::platform
