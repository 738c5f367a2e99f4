// Simulated clock: virtual time that only sleeps and advance() move. A sleep never waits.
// The simulated machine has no time zone: its local time is also its file-time base.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace orv::platform::sim {

class SimClock final : public Clock {
  public:
    DateTime now() override;
    void sleep(uint32_t milliseconds) override;
    LocaleInfo locale() override { return locale_; }

    // The current time in Windows file-time units (100 ns since 1601-01-01).
    int64_t fileTimeNow();

    // Sets the local date and time; later readings count on from it.
    void setNow(const DateTime& when);
    void setLocale(LocaleInfo locale) { locale_ = std::move(locale); }
    // Moves virtual time on, as a sleep does, and then calls every listener.
    void advance(uint32_t milliseconds);
    // Milliseconds of virtual time since the machine started.
    uint64_t elapsedMilliseconds() const { return elapsed_; }
    // Called after every advance of virtual time, so the outside world can move.
    void onAdvance(std::function<void(uint64_t elapsedMilliseconds)> listener);

  private:
    int64_t baseMilliseconds_ = 0;  // milliseconds since 1601-01-01 of setNow
    uint64_t elapsed_ = 0;
    uint64_t elapsedAtBase_ = 0;
    LocaleInfo locale_;
    std::vector<std::function<void(uint64_t)>> listeners_;
};

}  // namespace orv::platform::sim
