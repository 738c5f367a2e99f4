#include "platform/win32/clock.h"

#include <string>

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

// One locale text of the user's default locale; no value when Windows has none.
std::optional<std::string> localeText(LCTYPE type) {
    wchar_t buffer[128];
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    if (length <= 0) {
        return std::nullopt;
    }
    return toUtf8(std::wstring_view(buffer, static_cast<size_t>(length - 1)));
}

// The legacy date-order setting: "0" month-day-year, "1" day-month-year, "2" year first.
std::optional<DateOrder> legacyDateOrder() {
    const auto order = localeText(LOCALE_IDATE);
    if (!order || order->empty()) {
        return std::nullopt;
    }
    switch ((*order)[0]) {
        case '0':
            return DateOrder::MonthDayYear;
        case '1':
            return DateOrder::DayMonthYear;
        case '2':
            return DateOrder::YearMonthDay;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<DateOrder> dateOrderOfPattern(std::string_view pattern) {
    bool quoted = false;
    for (const char c : pattern) {
        if (c == '\'') {
            quoted = !quoted;  // literal text in the picture
        } else if (!quoted && c == 'd') {
            return DateOrder::DayMonthYear;
        } else if (!quoted && c == 'M') {
            return DateOrder::MonthDayYear;
        } else if (!quoted && c == 'y') {
            return DateOrder::YearMonthDay;
        }
    }
    return std::nullopt;
}

DateTime Win32Clock::now() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return DateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

void Win32Clock::sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

LocaleInfo Win32Clock::locale() {
    LocaleInfo info;  // the defaults stand where Windows gives nothing
    const auto assign = [](std::string& field, LCTYPE type) {
        if (auto text = localeText(type)) {
            field = std::move(*text);
        }
    };
    assign(info.dateSeparator, LOCALE_SDATE);
    assign(info.timeSeparator, LOCALE_STIME);
    assign(info.shortDatePattern, LOCALE_SSHORTDATE);
    assign(info.amDesignator, LOCALE_S1159);
    assign(info.pmDesignator, LOCALE_S2359);
    if (auto order = dateOrderOfPattern(info.shortDatePattern)) {
        info.dateOrder = *order;
    } else if (auto legacy = legacyDateOrder()) {
        info.dateOrder = *legacy;
    }
    return info;
}

}  // namespace orv::platform::win32
