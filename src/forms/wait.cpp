#include "forms/wait.h"

#include <algorithm>
#include <stdexcept>

#include "forms/runtime.h"
#include "platform/clock.h"
#include "platform/context.h"

namespace orv::forms {

void pauseProcessingMessages(uint32_t milliseconds) {
    DoEvents();
    DoEvents();
    platform::clock().sleep(milliseconds);
}

bool waitProcessingMessages(const std::function<bool()>& done, const WaitPlan& plan) {
    uint32_t slept = 0;
    const auto pause = [&](uint32_t ms) {
        const uint32_t length = std::min(ms, plan.limitMs - slept);
        pauseProcessingMessages(length);
        slept += length;
    };
    if (plan.firstPauseMs > 0) {
        pause(plan.firstPauseMs);
    }
    while (!done()) {
        if (slept >= plan.limitMs) {
            return false;
        }
        if (plan.pollMs == 0) {
            throw std::logic_error("a wait that polls needs a poll interval");
        }
        pause(plan.pollMs);
    }
    return true;
}

}  // namespace orv::forms
