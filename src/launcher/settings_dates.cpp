#include "launcher/settings_dates.h"

#include "platform/clock.h"
#include "platform/context.h"

namespace orv::launcher {

std::optional<platform::Date> settingsDate(const OptText& value) {
    if (!value.hasValue()) {
        return std::nullopt;
    }
    return platform::parseDate(value.str(), platform::clock().locale());
}

std::string settingsDateText(const platform::Date& date) {
    const platform::LocaleInfo locale = platform::clock().locale();
    std::string_view picture = "dd/MM/yyyy";
    switch (locale.dateOrder) {
        case platform::DateOrder::MonthDayYear:
            picture = "MM/dd/yyyy";
            break;
        case platform::DateOrder::YearMonthDay:
            picture = "yyyy/MM/dd";
            break;
        case platform::DateOrder::DayMonthYear:
            break;
    }
    return platform::formatDate(date, picture, locale);
}

platform::Date today() {
    return platform::dateOf(platform::clock().now());
}

}  // namespace orv::launcher
