#include "launcher/compact_schedule.h"

#include <charconv>
#include <cmath>
#include <string>

#include "launcher/database_lock.h"
#include "launcher/run_state.h"
#include "launcher/settings_dates.h"
#include "launcher/settings_keys.h"
#include "platform/error.h"
#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// sign? digits ('.' digits?)? | '.' digits, then (e sign? digits)?
bool looksNumeric(std::string_view text) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == text.size();
}

// The server's last compaction, or 28 days from today written in its place.
platform::Date lastCompaction(const std::string& serverSettings) {
    if (const auto date =
            settingsDate(winGetINISetting(serverSettings, ini::kServer, ini::kLastCompacted))) {
        return *date;
    }
    const platform::Date putOff = platform::addDays(today(), kDefaultDaysBetweenCompaction);
    (void)winSetINISetting(serverSettings, ini::kServer, ini::kLastCompacted,
                           settingsDateText(putOff));
    return putOff;
}

int32_t daysBetweenCompaction(const std::string& serverSettings) {
    const auto days =
        numericSetting(winGetINISetting(serverSettings, ini::kServer, ini::kDaysBetweenCompaction));
    if (!days) {
        (void)winSetINISetting(serverSettings, ini::kServer, ini::kDaysBetweenCompaction,
                               std::to_string(kDefaultDaysBetweenCompaction));
        return kDefaultDaysBetweenCompaction;
    }
    return wholeDays(*days);
}

}  // namespace

std::optional<double> numericSetting(const OptText& value) {
    std::string_view text = value.str();
    if (!looksNumeric(text)) {
        return std::nullopt;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        // Out of the range of a double: a number still, but too large for any interval.
        throw RuntimeError(err::kOverflow);
    }
    return number;
}

int32_t wholeDays(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    double rounded = down;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0)) {
        rounded = down + 1.0;
    }
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        throw RuntimeError(err::kOverflow);
    }
    return static_cast<int32_t>(rounded);
}

bool compactScheduled() {
    const std::string clientSettings = clientSettingsFile();
    if (isYes(winGetINISetting(clientSettings, ini::kClient, ini::kOffline)) ||
        ServerFolder == ClientFolder) {
        return false;
    }
    const bool backEndInUse = IsDatabaseInUse(
        joinPath(ServerFolder, winGetINISetting(clientSettings, ini::kClient, ini::kBEDatabase)));
    const std::string serverSettings = serverSettingsFile();
    const platform::Date last = lastCompaction(serverSettings);
    const int64_t interval = daysBetweenCompaction(serverSettings);
    const bool due = platform::dayNumber(last) + interval <= platform::dayNumber(today());
    return due && !backEndInUse && !sysIsFormLoaded("frmCompact");
}

}  // namespace orv::launcher
