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
    // Above 0: every pause is slept in steps of at most this length, and the watch is
    // called at the start of the wait and between the steps, so that something that comes
    // and goes between two tests of the condition can still be noticed.
    uint32_t watchMs = 0;
};

// Tests done() until it is true. Before each pause (each step of a watched pause) it
// processes the pending window messages twice; the pauses are the clock's Sleep (virtual
// time on the simulated machine), the last one cut short at the limit. Returns true as
// soon as a test finds the condition met, false when the time slept has reached the limit
// and the test after the last pause still found it unmet. watch, when given and the plan
// has a watchMs, is called as the plan says; it decides nothing by itself. A plan that
// would have to poll with a pollMs of 0 is a std::logic_error.
[[nodiscard]] bool waitProcessingMessages(const std::function<bool()>& done, const WaitPlan& plan,
                                          const std::function<void()>& watch = {});

}  // namespace orv::forms
