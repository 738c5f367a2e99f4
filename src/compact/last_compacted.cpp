#include "compact/last_compacted.h"

namespace orv::compact {

namespace {

std::string_view numericPicture(platform::DateOrder order) {
    switch (order) {
        case platform::DateOrder::MonthDayYear:
            return "MM/dd/yyyy";
        case platform::DateOrder::YearMonthDay:
            return "yyyy/MM/dd";
        case platform::DateOrder::DayMonthYear:
            break;
    }
    return "dd/MM/yyyy";
}

}  // namespace

std::string LastCompactedText(const platform::Date& day, const platform::LocaleInfo& locale) {
    std::string text = platform::formatShortDate(day, locale);
    if (platform::parseDate(text, locale) != day) {
        text = platform::formatDate(day, numericPicture(locale.dateOrder), locale);
    }
    return text;
}

}  // namespace orv::compact
