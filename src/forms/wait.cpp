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

bool waitProcessingMessages(const std::function<bool()>& done, const WaitPlan& plan,
                            const std::function<void()>& watch) {
    const bool watched = plan.watchMs > 0 && watch;
    uint32_t slept = 0;
    const auto pause = [&](uint32_t ms) {
        uint32_t left = std::min(ms, plan.limitMs - slept);
        const uint32_t step = watched ? plan.watchMs : left;
        do {
            const uint32_t length = std::min(step, left);
            pauseProcessingMessages(length);
            slept += length;
            left -= length;
            if (watched && left > 0) {
                watch();
            }
        } while (left > 0);
    };
    if (watched) {
        watch();
    }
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
