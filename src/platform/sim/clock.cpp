#include "platform/sim/clock.h"

namespace orv::platform::sim {

namespace {

// Days from 1601-01-01 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSince1970 = era * 146097 + doe - 719468;
    return daysSince1970 + 134774;  // 1601-01-01 to 1970-01-01
}

DateTime civilFromMilliseconds(int64_t ms) {
    int64_t days = ms / 86400000;
    int64_t rest = ms % 86400000;
    const int64_t z = days - 134774 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    DateTime t;
    t.year = static_cast<int32_t>(y);
    t.month = static_cast<int32_t>(m);
    t.day = static_cast<int32_t>(d);
    t.hour = static_cast<int32_t>(rest / 3600000);
    rest %= 3600000;
    t.minute = static_cast<int32_t>(rest / 60000);
    rest %= 60000;
    t.second = static_cast<int32_t>(rest / 1000);
    t.millisecond = static_cast<int32_t>(rest % 1000);
    return t;
}

int64_t millisecondsOf(const DateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400000 + int64_t{t.hour} * 3600000 +
           int64_t{t.minute} * 60000 + int64_t{t.second} * 1000 + t.millisecond;
}

}  // namespace

DateTime SimClock::now() {
    return civilFromMilliseconds(baseMilliseconds_ +
                                 static_cast<int64_t>(elapsed_ - elapsedAtBase_));
}

void SimClock::sleep(uint32_t milliseconds) {
    advance(milliseconds);
}

void SimClock::setNow(const DateTime& when) {
    baseMilliseconds_ = millisecondsOf(when);
    elapsedAtBase_ = elapsed_;
}

void SimClock::advance(uint32_t milliseconds) {
    elapsed_ += milliseconds;
    // Copy: a listener may add listeners.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener(elapsed_);
    }
}

void SimClock::onAdvance(std::function<void(uint64_t)> listener) {
    listeners_.push_back(std::move(listener));
}

}  // namespace orv::platform::sim
