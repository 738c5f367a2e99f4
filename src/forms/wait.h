// The one bounded wait of the program: it keeps the windows alive while it waits for a
// condition, and gives up after a time limit.
#pragma once

#include <cstdint>
#include <functional>

namespace orv::forms {

// A long step's pause: processes the pending window messages twice, then sleeps (the
// clock's Sleep, virtual time on the simulated machine), so the windows stay alive.
void pauseProcessingMessages(uint32_t milliseconds);

struct WaitPlan {
    uint32_t firstPauseMs = 0;  // slept once before the condition is first tested
    uint32_t pollMs = 0;        // slept after each test that finds the condition unmet
    uint32_t limitMs = 0;       // the most time slept in all
};

// Tests done() until it is true. Before each pause it processes the pending window
// messages twice; the pauses are the clock's Sleep (virtual time on the simulated
// machine), the last one cut short at the limit. Returns true as soon as a test finds
// the condition met, false when the time slept has reached the limit and the test after
// the last pause still found it unmet. A plan that would have to poll with a pollMs of 0
// is a std::logic_error.
[[nodiscard]] bool waitProcessingMessages(const std::function<bool()>& done, const WaitPlan& plan);

}  // namespace orv::forms
