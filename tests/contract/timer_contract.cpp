// Timers as the splash and the wizards rely on them, held against both backends: a timer
// fires no earlier than its interval and then again each interval; a sleep that spans
// several intervals gives one timer message, delivered by the next processing of pending
// messages; setting the interval restarts the count and 0 stops the timer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/dates.h"
#include "platform/ui.h"

namespace orv::contract {
namespace {

using namespace orv::platform;

int64_t nowMilliseconds() {
    return millisecondsSince1601(clock().now());
}

// Writes down when each timer event arrives and can act on it.
class TimerLog final : public WindowEvents {
  public:
    void onActivate(const ActivateEvent&) override {}
    void onAppActivate(const AppActivateEvent&) override {}
    void onClick(const ClickEvent&) override {}
    void onTimer(const TimerEvent&) override {
        at.push_back(nowMilliseconds());
        if (onTimerDo) {
            onTimerDo();
        }
    }
    void onCloseRequest(CloseRequest&) override {}
    void onDestroy(const DestroyEvent&) override {}

    std::vector<int64_t> at;
    std::function<void()> onTimerDo;
};

WindowHandle hiddenWindow(WindowEvents& sink) {
    WindowSpec spec;
    spec.caption = "Orvane timer contract";
    spec.client = PixelSize{120, 80};
    return ui().createWindow(spec, sink);
}

TEST(TimerContract, FiresNoEarlierThanItsIntervalAndThenEachInterval) {
    auto backend = makeBackend();
    TimerLog log;
    const WindowHandle window = hiddenWindow(log);
    const int64_t started = nowMilliseconds();
    ui().createTimer(window, 200);
    log.onTimerDo = [&] {
        if (log.at.size() == 3) {
            ui().destroyWindow(window);
        }
    };
    ui().runMessageLoop();

    ASSERT_EQ(log.at.size(), 3u);
    // Windows' timers count in ticks of the system clock: allow one tick early. The timer
    // keeps its own schedule from its start, so a message taken late is followed by one
    // that comes sooner after it: each firing is measured from the start.
    for (size_t i = 0; i < log.at.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(log.at[i] - started, static_cast<int64_t>(i + 1) * 200 - 16);
    }
}

TEST(TimerContract, ASleepOverSeveralIntervalsGivesOneTimerMessage) {
    auto backend = makeBackend();
    TimerLog log;
    const WindowHandle window = hiddenWindow(log);
    ui().createTimer(window, 100);
    clock().sleep(550);
    EXPECT_TRUE(log.at.empty());  // nothing arrives during the sleep
    ui().processPendingMessages();
    EXPECT_EQ(log.at.size(), 1u);
    ui().processPendingMessages();
    EXPECT_EQ(log.at.size(), 1u);  // the next one is an interval away
    ui().destroyWindow(window);
}

TEST(TimerContract, SettingTheIntervalRestartsTheCountAndZeroStops) {
    auto backend = makeBackend();
    TimerLog log;
    const WindowHandle window = hiddenWindow(log);
    const ControlId stopped = ui().createTimer(window, 0);
    clock().sleep(400);
    ui().processPendingMessages();
    EXPECT_TRUE(log.at.empty()) << "a timer with interval 0 fired";

    ui().setInterval(stopped, 600);
    clock().sleep(400);
    ui().setInterval(stopped, 600);  // restarts: due 600 ms from now, not 200
    clock().sleep(400);
    ui().processPendingMessages();
    EXPECT_TRUE(log.at.empty()) << "the restart did not move the timer";
    clock().sleep(400);
    ui().processPendingMessages();
    EXPECT_EQ(log.at.size(), 1u);

    ui().setInterval(stopped, 0);
    clock().sleep(700);
    ui().processPendingMessages();
    EXPECT_EQ(log.at.size(), 1u) << "a stopped timer fired";
    ui().destroyWindow(window);
}

}  // namespace
}  // namespace orv::contract
