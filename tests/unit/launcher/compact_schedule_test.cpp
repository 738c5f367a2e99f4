#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compact/frmCompact.h"
#include "launcher/compact_schedule.h"
#include "launcher/frmSplash.h"
#include "launcher/run_state.h"
#include "launcher/settings_dates.h"
#include "platform/clock.h"
#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/machine.h"
#include "support/install_fixture.h"

namespace orv::launcher {
namespace {

using platform::DateOrder;
using platform::LocaleInfo;

// Today on the simulated machine is 09/12/2026.
class CompactSchedule : public ::testing::Test {
  protected:
    platform::sim::ScopedMachine m;
    testsupport::InstallFixture install{m.machine()};

    void SetUp() override {
        install.layOutServer();
        install.layOutClient();
        ServerFolder = install.serverFolder();
        ClientFolder = install.clientFolder();
    }
    std::optional<std::string> server(const std::string& key) {
        return install.setting(install.serverSettings(), "Server", key);
    }
    void setServer(const std::string& key, std::optional<std::string> value) {
        install.setSetting(install.serverSettings(), "Server", key, std::move(value));
    }
};

TEST_F(CompactSchedule, NothingOnRecordPutsTheFirstRunOffFourWeeks) {
    for (const char* interval : {"0", "28", "1"}) {
        SCOPED_TRACE(interval);
        setServer("LastCompacted", std::nullopt);
        setServer("DaysBetweenCompaction", interval);
        EXPECT_FALSE(frmSplash().IsCompactScheduled());
        EXPECT_EQ(server("LastCompacted"), "06/01/2027");
    }
    setServer("LastCompacted", "no date");
    setServer("DaysBetweenCompaction", std::nullopt);
    EXPECT_FALSE(frmSplash().IsCompactScheduled());
    EXPECT_EQ(server("LastCompacted"), "06/01/2027");
    EXPECT_EQ(server("DaysBetweenCompaction"), "28");
    for (const char* notADate : {"31/02/2026", "09/12/2026 25:00", "09/12/2026 noon", "14:05"}) {
        SCOPED_TRACE(notADate);
        setServer("LastCompacted", notADate);
        EXPECT_FALSE(frmSplash().IsCompactScheduled());
        EXPECT_EQ(server("LastCompacted"), "06/01/2027");
    }
    EXPECT_TRUE(m->dialogs().boxes().empty());
}

TEST_F(CompactSchedule, WrittenDateReadsBackAsTheSameDayInEveryLocale) {
    struct Row {
        DateOrder order;
        const char* separator;
        const char* written;
    };
    const std::vector<Row> rows{
        {DateOrder::DayMonthYear, "/", "06/01/2027"},
        {DateOrder::DayMonthYear, ".", "06.01.2027"},
        {DateOrder::MonthDayYear, "/", "01/06/2027"},
        {DateOrder::YearMonthDay, "-", "2027-01-06"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        LocaleInfo locale;
        locale.dateOrder = row.order;
        locale.dateSeparator = row.separator;
        m->clock().setLocale(locale);
        setServer("LastCompacted", std::nullopt);
        setServer("DaysBetweenCompaction", "28");
        EXPECT_FALSE(frmSplash().IsCompactScheduled());
        EXPECT_EQ(server("LastCompacted"), row.written);
        EXPECT_EQ(settingsDate(server("LastCompacted")), (platform::Date{2027, 1, 6}));
        // 28 days after the date written the run is due.
        m->clock().setNow({2027, 2, 3, 9, 0, 0, 0});
        EXPECT_TRUE(frmSplash().IsCompactScheduled());
        m->clock().setNow({2026, 12, 9, 14, 5, 7, 0});
    }
}

TEST_F(CompactSchedule, DueWhenTheIntervalHasPassedAndNothingIsInTheWay) {
    struct Row {
        const char* what;
        const char* last;
        const char* interval;
        bool due;
    };
    const std::vector<Row> rows{
        {"exactly the interval ago", "11/11/2026", "28", true},
        {"a day short", "12/11/2026", "28", false},
        {"interval 0, today", "09/12/2026", "0", true},
        {"a half day more goes to the even 28", "12/11/2026", "27.5", false},
        {"a half day less goes to the even 26", "13/11/2026", "26.5", true},
        {"28.5 goes to the even 28", "11/11/2026", "28.5", true},
        {"a negative interval", "20/12/2026", "-11", true},
        {"an exponent", "10/11/2026", "3e1", false},
        // Quotes keep the blanks through the settings file's own reading.
        {"blanks around the number", "11/11/2026", "\" 29 \"", false},
        {"a date with a time", "11/11/2026 23:59:59", "28", true},
        {"day and month the other way round", "11/13/2026", "26", true},
        {"the other way round, a day short", "11/13/2026", "27", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setServer("LastCompacted", row.last);
        setServer("DaysBetweenCompaction", row.interval);
        EXPECT_EQ(frmSplash().IsCompactScheduled(), row.due);
        EXPECT_EQ(server("LastCompacted"), row.last);
    }
    EXPECT_TRUE(m->dialogs().boxes().empty());
}

TEST_F(CompactSchedule, NotDueWhileTheBackEndIsInUseOrTheWizardIsUp) {
    setServer("LastCompacted", "01/01/2026");
    setServer("DaysBetweenCompaction", "28");
    EXPECT_TRUE(frmSplash().IsCompactScheduled());

    // Any lock file Access keeps for the back end.
    for (const char* lock : {"\\Orvane Data.laccdb", "\\Orvane Data.ldb"}) {
        SCOPED_TRACE(lock);
        install.writeFile(install.serverFolder() + lock, "");
        EXPECT_FALSE(frmSplash().IsCompactScheduled());
        install.removeFile(install.serverFolder() + lock);
    }

    compact::frmCompact().Show();
    EXPECT_FALSE(frmSplash().IsCompactScheduled());
    compact::frmCompact().Unload();
    EXPECT_TRUE(frmSplash().IsCompactScheduled());
}

TEST_F(CompactSchedule, IntervalThatIsNoNumberIsSetToTwentyEight) {
    for (const char* interval : {"four weeks", "28 days", "0x1C", "1e", "."}) {
        SCOPED_TRACE(interval);
        setServer("LastCompacted", "11/11/2026");
        setServer("DaysBetweenCompaction", interval);
        EXPECT_TRUE(frmSplash().IsCompactScheduled());
        EXPECT_EQ(server("DaysBetweenCompaction"), "28");
    }
}

TEST_F(CompactSchedule, IntervalBeyondThirtyTwoBitsIsAFatalErrorAndNotDue) {
    for (const char* interval : {"2147483648", "1e10", "1e400"}) {
        SCOPED_TRACE(interval);
        setServer("LastCompacted", "11/11/2026");
        setServer("DaysBetweenCompaction", interval);
        m->dialogs().expectBox("Fatal Error", platform::answer::kOk);
        EXPECT_FALSE(frmSplash().IsCompactScheduled());
        ASSERT_FALSE(m->dialogs().boxes().empty());
        EXPECT_EQ(m->dialogs().boxes().back().text, "Overflow");
        EXPECT_EQ(m->dialogs().boxes().back().style, 4112u);
    }
    setServer("DaysBetweenCompaction", "2147483647");
    EXPECT_FALSE(frmSplash().IsCompactScheduled());
}

TEST_F(CompactSchedule, OfflineClientOrServerRunReadsAndWritesNothing) {
    const std::string before = install.read(install.serverSettings());
    install.setSetting(install.clientSettings(), "Client", "Offline", "Yes");
    EXPECT_FALSE(frmSplash().IsCompactScheduled());
    install.setSetting(install.clientSettings(), "Client", "Offline", std::nullopt);
    ClientFolder = ServerFolder;
    EXPECT_FALSE(frmSplash().IsCompactScheduled());
    EXPECT_EQ(install.read(install.serverSettings()), before);
}

}  // namespace
}  // namespace orv::launcher
