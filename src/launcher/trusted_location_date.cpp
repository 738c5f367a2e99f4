#include "launcher/trusted_location_date.h"

namespace orv::launcher {

namespace {

std::string digits(int32_t value, size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

}  // namespace

std::string FormatTrustedLocationDate(const platform::DateTime& when,
                                      const platform::LocaleInfo& locale) {
    const int32_t hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    std::string text = digits(when.day, 2);
    text += locale.dateSeparator;
    text += digits(when.month, 2);
    text += locale.dateSeparator;
    text += digits(when.year, 4);
    text += ' ';
    text += std::to_string(hour12);
    text += locale.timeSeparator;
    text += digits(when.minute, 2);
    text += ' ';
    text += when.hour < 12 ? locale.amDesignator : locale.pmDesignator;
    return text;
}

}  // namespace orv::launcher
