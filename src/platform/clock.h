// The local clock, the system's date and time conventions, and sleeping.
#pragma once

#include <cstdint>
#include <string>

namespace orv::platform {

// A local date and time, read in one reading.
struct DateTime {
    int32_t year = 1899;
    int32_t month = 12;
    int32_t day = 30;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Order of day, month and year in the system's short date format.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The system's locale settings that the program formats and reads dates with.
struct LocaleInfo {
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    DateOrder dateOrder = DateOrder::DayMonthYear;
    // The short date format picture, in Windows' notation ("dd/MM/yyyy", "M/d/yyyy").
    std::string shortDatePattern = "dd/MM/yyyy";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
};

class Clock {
  public:
    virtual ~Clock() = default;

    // The current local date and time with milliseconds, in one reading.
    virtual DateTime now() = 0;
    // Sleep (kernel32 Sleep). The simulated clock advances virtual time and never waits.
    virtual void sleep(uint32_t milliseconds) = 0;
    virtual LocaleInfo locale() = 0;
};

}  // namespace orv::platform
