#include "compact/last_compacted.h"

#include "launcher/settings_dates.h"
#include "platform/clock.h"
#include "platform/context.h"

namespace orv::compact {

std::string LastCompactedText(const platform::Date& day) {
    const platform::LocaleInfo locale = platform::clock().locale();
    const std::string text = platform::formatShortDate(day, locale);
    // Only a text in the locale's own order is kept: one that reads back only with day
    // and month the other way round would read otherwise where the day is 12 or less.
    if (platform::parseDateInLocaleOrder(text, locale) == day) {
        return text;
    }
    return launcher::settingsDateText(day);
}

}  // namespace orv::compact
