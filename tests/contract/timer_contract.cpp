// Timers as the splash and the wizards rely on them, held against both backends: a timer
// fires no earlier than its interval and then again each interval; a sleep that spans
// several intervals gives one timer message, not one for each; setting the interval
// restarts the count and 0 stops the timer.
//
// A timer promises no more than that: when its message arrives is the system's affair.
// Under Wine the Wine server, which every program of the prefix shares, marks a timer due
// only when it gets to run, and it answers a request that waits for it before it marks
// the timers that fell due while it did not run: held off its processor past a timer's
// time (a loaded or paused machine), it answers the program that asks after that time
// with no timer message. And the system's date and time can be set forward or back while
// a test runs. So the tests time each firing on a clock that only goes forward, as it
// arrives, and wait for a due one, bounded, rather than expect it by a time of their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/ui.h"

namespace orv::contract {
namespace {

using namespace orv::platform;

// Windows' timers count in ticks of the system clock, of about 16 ms, and so does the
// steady clock that times them: a firing can measure up to one tick early for the timer
// and one for the readings.
constexpr int64_t kTwoTicks = 32;

// Writes down when each timer event arrives, on the backend's steady clock, and can act
// on it.
class TimerLog final : public WindowEvents {
  public:
    explicit TimerLog(Backend& of) : backend(of) {}
    void onActivate(const ActivateEvent&) override {}
    void onAppActivate(const AppActivateEvent&) override {}
    void onClick(const ClickEvent&) override {}
    void onTimer(const TimerEvent&) override {
        at.push_back(backend.steadyMilliseconds());
        if (onTimerDo) {
            onTimerDo();
        }
    }
    void onCloseRequest(CloseRequest&) override {}
    void onDestroy(const DestroyEvent&) override {}

    Backend& backend;
    std::vector<int64_t> at;
    std::function<void()> onTimerDo;
};

// Processes pending messages until the timer has fired `count` times in all, for at most
// ten seconds; tells whether it did.
bool waitForFirings(const TimerLog& log, size_t count) {
    const int64_t giveUpAt = log.backend.steadyMilliseconds() + 10000;
    for (;;) {
        ui().processPendingMessages();
        if (log.at.size() >= count) {
            return true;
        }
        if (log.backend.steadyMilliseconds() >= giveUpAt) {
            return false;
        }
        clock().sleep(10);
    }
}

WindowHandle hiddenWindow(WindowEvents& sink) {
    WindowSpec spec;
    spec.caption = "Orvane timer contract";
    spec.client = PixelSize{120, 80};
    return ui().createWindow(spec, sink);
}

TEST(TimerContract, FiresNoEarlierThanItsIntervalAndThenEachInterval) {
    auto backend = makeBackend();
    TimerLog log(*backend);
    const WindowHandle window = hiddenWindow(log);
    const int64_t started = backend->steadyMilliseconds();
    ui().createTimer(window, 200);
    log.onTimerDo = [&] {
        if (log.at.size() == 3) {
            ui().destroyWindow(window);
        }
    };
    ui().runMessageLoop();

    ASSERT_EQ(log.at.size(), 3u);
    // The timer keeps its own schedule from its start, so a message taken late is followed
    // by one that comes sooner after it: each firing is measured from the start.
    for (size_t i = 0; i < log.at.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(log.at[i] - started, static_cast<int64_t>(i + 1) * 200 - kTwoTicks);
    }
}

TEST(TimerContract, ASleepOverSeveralIntervalsGivesOneTimerMessage) {
    auto backend = makeBackend();
    TimerLog log(*backend);
    const WindowHandle window = hiddenWindow(log);
    ui().createTimer(window, 100);
    clock().sleep(550);
    EXPECT_TRUE(log.at.empty());  // nothing arrives during the sleep
    ASSERT_TRUE(waitForFirings(log, 1)) << "the timer never fired";
    ui().processPendingMessages();
    const int64_t checked = backend->steadyMilliseconds();
    // Five intervals went by in the sleep: they give one message, not five. Only an
    // interval that ended after that message arrived can have given another.
    const auto endedSince = static_cast<size_t>((checked - log.at[0]) / 100 + 1);
    EXPECT_LE(log.at.size(), 1 + endedSince);
    ui().destroyWindow(window);
}

TEST(TimerContract, SettingTheIntervalRestartsTheCountAndZeroStops) {
    auto backend = makeBackend();
    TimerLog log(*backend);
    const WindowHandle window = hiddenWindow(log);
    const ControlId stopped = ui().createTimer(window, 0);
    clock().sleep(400);
    ui().processPendingMessages();
    EXPECT_TRUE(log.at.empty()) << "a timer with interval 0 fired";

    ui().setInterval(stopped, 600);
    clock().sleep(400);
    const int64_t restarted = backend->steadyMilliseconds();
    ui().setInterval(stopped, 600);  // restarts: due 600 ms from now, not 200
    ASSERT_TRUE(waitForFirings(log, 1)) << "the restarted timer never fired";
    EXPECT_GE(log.at[0] - restarted, 600 - kTwoTicks) << "the restart did not move the timer";

    ui().setInterval(stopped, 0);
    const size_t firings = log.at.size();
    clock().sleep(700);
    ui().processPendingMessages();
    EXPECT_EQ(log.at.size(), firings) << "a stopped timer fired";
    ui().destroyWindow(window);
}

}  // namespace
}  // namespace orv::contract
