#include "platform/sim/clock.h"

#include "platform/dates.h"

namespace orv::platform::sim {

DateTime SimClock::now() {
    return dateTimeFromMilliseconds(baseMilliseconds_ +
                                    static_cast<int64_t>(elapsed_ - elapsedAtBase_));
}

int64_t SimClock::fileTimeNow() {
    return fileTimeOf(now());
}

void SimClock::sleep(uint32_t milliseconds) {
    advance(milliseconds);
}

void SimClock::setNow(const DateTime& when) {
    baseMilliseconds_ = millisecondsSince1601(when);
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
