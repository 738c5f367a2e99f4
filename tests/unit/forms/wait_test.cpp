#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/instances.h"
#include "forms/wait.h"
#include "platform/sim/clock.h"
#include "platform/sim/machine.h"
#include "platform/sim/ui.h"

namespace orv::forms {
namespace {

namespace sim = platform::sim;

constexpr uint64_t kNever = ~uint64_t{0};

TEST(BoundedWait, PausesTestsAndGivesUpAtTheLimit) {
    struct Row {
        WaitPlan plan;
        uint64_t metAt;  // virtual time from which the condition holds
        bool result;
        uint64_t elapsed;
        int pendingRuns;  // two before each pause
        int tests;
    };
    const std::vector<Row> rows = {
        {{0, 2500, 10000}, 0, true, 0, 0, 1},
        {{0, 2500, 10000}, 5000, true, 5000, 4, 3},
        {{0, 2500, 10000}, 5001, true, 7500, 6, 4},
        {{5000, 2500, 60000}, 7000, true, 7500, 4, 2},
        {{0, 2500, 10000}, kNever, false, 10000, 8, 5},
        {{0, 3000, 10000}, kNever, false, 10000, 8, 5},  // the last pause is cut to 1000
        {{5000, 2500, 2000}, kNever, false, 2000, 2, 1},
        {{0, 2500, 0}, kNever, false, 0, 0, 1},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        sim::ScopedMachine m;
        int tests = 0;
        const bool result = waitProcessingMessages(
            [&] {
                ++tests;
                return m->clock().elapsedMilliseconds() >= row.metAt;
            },
            row.plan);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(m->clock().elapsedMilliseconds(), row.elapsed);
        EXPECT_EQ(m->ui().pendingMessageRuns(), row.pendingRuns);
        EXPECT_EQ(tests, row.tests);
    }
}

TEST(BoundedWait, WatchLooksBetweenTheTestsWithoutDecidingAnything) {
    struct Row {
        WaitPlan plan;
        uint64_t metAt;
        bool result;
        std::vector<uint64_t> tests;    // virtual times of the tests of the condition
        std::vector<uint64_t> watches;  // virtual times of the watch's looks
        int pendingRuns;                // two before each step of a pause
    };
    const std::vector<Row> rows = {
        {{1000, 500, 5000, 250}, 1500, true, {1000, 1500}, {0, 250, 500, 750, 1250}, 12},
        // Steps that do not divide a pause: the last one is shorter.
        {{1000, 0, 5000, 400}, 0, true, {1000}, {0, 400, 800}, 6},
        // The last pause is cut at the limit, and so is its last step.
        {{1000, 1000, 1600, 250}, kNever, false, {1000, 1600}, {0, 250, 500, 750, 1250, 1500}, 14},
        // A watch without a watchMs is never called, and the pauses stay whole.
        {{1000, 1000, 3000, 0}, 2000, true, {1000, 2000}, {}, 4},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        sim::ScopedMachine m;
        std::vector<uint64_t> tests;
        std::vector<uint64_t> watches;
        const bool result = waitProcessingMessages(
            [&] {
                tests.push_back(m->clock().elapsedMilliseconds());
                return m->clock().elapsedMilliseconds() >= row.metAt;
            },
            row.plan, [&] { watches.push_back(m->clock().elapsedMilliseconds()); });
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(tests, row.tests);
        EXPECT_EQ(watches, row.watches);
        EXPECT_EQ(m->ui().pendingMessageRuns(), row.pendingRuns);
    }
}

class FrmTicking final : public Form {
  public:
    FrmTicking() : Form("frmTicking", {.scaleWidth = 1500, .scaleHeight = 1500}) {}
    Timer tmrTick{*this, "tmrTick", 1000, [this] { ticks.push_back(now()); }};
    std::vector<uint64_t> ticks;

  private:
    static uint64_t now() {
        return dynamic_cast<sim::SimClock&>(platform::clock()).elapsedMilliseconds();
    }
};

TEST(BoundedWait, WindowsStayAliveWhileItWaits) {
    sim::ScopedMachine m;
    formInstance<FrmTicking>().Show();
    const bool met = waitProcessingMessages([] { return false; }, WaitPlan{0, 1000, 3000});
    EXPECT_FALSE(met);
    // Messages are processed before each pause, not after the last one.
    EXPECT_EQ(formInstance<FrmTicking>().ticks, (std::vector<uint64_t>{1000, 2000}));
}

TEST(BoundedWait, PollingWithoutAPollIntervalIsAProgrammingError) {
    sim::ScopedMachine m;
    EXPECT_THROW((void)waitProcessingMessages([] { return false; }, WaitPlan{0, 0, 1000}),
                 std::logic_error);
    EXPECT_TRUE(waitProcessingMessages([] { return true; }, WaitPlan{0, 0, 1000}));
}

}  // namespace
}  // namespace orv::forms
