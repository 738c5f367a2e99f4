#include "compact/last_compacted.h"

#include "launcher/settings_dates.h"
#include "platform/clock.h"
#include "platform/context.h"

namespace orv::compact {

std::string LastCompactedText(const platform::Date& day) {
    const std::string text = platform::formatShortDate(day, platform::clock().locale());
    if (launcher::settingsDate(text) == day) {
        return text;
    }
    return launcher::settingsDateText(day);
}

}  // namespace orv::compact
