#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compact/compact_database.h"
#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/access_standin.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/ui.h"
#include "unit/compact/compact_fixture.h"

namespace orv::compact::test {
namespace {

using platform::sim::AccessBehaviour;
using platform::sim::FileOp;

const std::string kBackEndName = "Orvane Data.accdb";
const std::string kBackEndContent = "back end";

class DatabaseBench : public CompactBench {
  public:
    std::string backEnd() const { return inServer(kBackEndName); }
    std::string copy() const { return inServer("_tmp.accdb"); }
    std::string copyLock() const { return inServer("_tmp.laccdb"); }
    std::string errorLog() const { return inServer("_tmp.log"); }
    bool exists(const std::string& path) { return fx.exists(path); }

    // Runs an action once, as soon as virtual time reaches the moment.
    void at(uint64_t moment, std::function<void()> action) {
        auto done = std::make_shared<bool>(false);
        m->clock().onAdvance([done, moment, action = std::move(action)](uint64_t elapsed) {
            if (!*done && elapsed >= moment) {
                *done = true;
                action();
            }
        });
    }
    uint64_t now() { return m->clock().elapsedMilliseconds(); }
};

class CompactDatabaseTest : public ::testing::Test, public DatabaseBench {};

TEST_F(CompactDatabaseTest, VerifiedCopyReplacesTheDatabaseAndNoWorkingFileStays) {
    const FileTree before = serverFiles();
    EXPECT_EQ(CompactDatabase(backEnd()), CompactResult::Compacted);

    FileTree expected = before;
    expected[kBackEndName] = compacted(kBackEndContent);
    EXPECT_EQ(serverFiles(), expected);
    EXPECT_TRUE(m->dialogs().boxes().empty());

    ASSERT_EQ(access.runs().size(), 2u);
    EXPECT_EQ(access.runs()[0].parameters, "\"S:\\Apps\\Orvane\\_tmp.accdb\" /compact");
    EXPECT_EQ(access.runs()[1].parameters,
              "\"S:\\Apps\\Orvane\\_tmp.accdb\" /cmd VerifyCompactDatabase");
    for (const auto& run : access.runs()) {
        EXPECT_EQ(run.showCommand, platform::sw::kShowMinimized);
        EXPECT_FALSE(run.runtime);
    }
    // 2500 after the copy; the compaction is seen done at its first test (5000); the
    // verification at its second quiet test (7500); 2500 after the replacement.
    EXPECT_EQ(access.runs()[0].atMilliseconds, 2500u);
    EXPECT_EQ(access.runs()[1].atMilliseconds, 7500u);
    EXPECT_EQ(now(), 17500u);
}

TEST_F(CompactDatabaseTest, AccessThatKeepsToItsLockInItsOwnWaySucceeds) {
    struct Row {
        const char* what;
        std::vector<AccessBehaviour> starts;  // compaction, then verification
    };
    const std::vector<Row> rows = {
        {"no lock at all, quick work", {{.createsLock = false}, {.createsLock = false}}},
        {"long compaction", {{.closesAfterMilliseconds = 40000}, {}}},
        {"late compaction lock", {{.lockAfterMilliseconds = 6000}, {}}},
        {"compaction without a lock, late",
         {{.createsLock = false, .lockAfterMilliseconds = 9000}, {}}},
        {"late verification lock", {{}, {.lockAfterMilliseconds = 6000}}},
        {"long verification", {{}, {.closesAfterMilliseconds = 100000}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DatabaseBench fresh;
        for (const AccessBehaviour& start : row.starts) {
            fresh.access.scriptNextStart(start);
        }
        EXPECT_EQ(CompactDatabase(fresh.backEnd()), CompactResult::Compacted);
        EXPECT_EQ(fresh.fx.read(fresh.backEnd()), compacted(kBackEndContent));
        EXPECT_FALSE(fresh.exists(fresh.copy()));
        EXPECT_FALSE(fresh.exists(fresh.copyLock()));
        ASSERT_EQ(fresh.access.runs().size(), 2u);
        // The verification starts only after the compaction has closed the copy.
        const AccessBehaviour& compaction = row.starts[0];
        const uint64_t closed = fresh.access.runs()[0].atMilliseconds +
                                compaction.lockAfterMilliseconds +
                                compaction.closesAfterMilliseconds.value_or(0);
        EXPECT_GE(fresh.access.runs()[1].atMilliseconds, closed);
        EXPECT_TRUE(fresh.m->dialogs().boxes().empty());
    }
}

// Each row: what goes wrong, and what the user is told; the database stays byte-identical.
struct FailureRow {
    const char* what;
    std::function<void(DatabaseBench&)> arrange;
    CompactResult result;
    std::vector<std::string> titles;      // the boxes, in order
    std::string lastText;                 // the text of the last box
    std::vector<std::string> leftBehind;  // working files that stay (names)
    size_t accessStarts;
};

const std::string kPath = "S:\\Apps\\Orvane\\Orvane Data.accdb";
const std::string kTimedOut =
    "Microsoft Access did not finish with the temporary copy S:\\Apps\\Orvane\\_tmp.accdb of "
    "the " +
    kPath +
    " database within 30 minutes. The database has not been changed.\r\n\r\n"
    "The compaction has been stopped, as Microsoft Access may still be using the temporary "
    "copy. The remaining database files have not been compacted.";

std::vector<FailureRow> failureRows() {
    return {
        {"database open",
         [](DatabaseBench& t) { t.fx.writeFile(t.inServer("Orvane Data.laccdb"), "PC7"); },
         CompactResult::Failed,
         {"Compaction Failed"},
         "Unable to compact the " + kPath + " database as it is currently in use.",
         {},
         0},
        {"database open in the older format",
         [](DatabaseBench& t) { t.fx.writeFile(t.inServer("Orvane Data.ldb"), "PC7"); },
         CompactResult::Failed,
         {"Compaction Failed"},
         "Unable to compact the " + kPath + " database as it is currently in use.",
         {},
         0},
        {"verification fails",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.verificationFails = true});
         },
         CompactResult::Failed,
         {"Compaction Failed"},
         "There was an error while attempting to compact the " + kPath +
             " database. Compaction of this database has been cancelled.",
         {},
         2},
        {"late verification that fails",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.lockAfterMilliseconds = 6500, .verificationFails = true});
         },
         CompactResult::Failed,
         {"Compaction Failed"},
         "There was an error while attempting to compact the " + kPath +
             " database. Compaction of this database has been cancelled.",
         {},
         2},
        {"Access refuses to start",
         [](DatabaseBench& t) { t.access.scriptNextStart({.shellResult = 2}); },
         CompactResult::Failed,
         {"File Open Error", "Compaction Failed"},
         "Microsoft Access could not be started to compact the " + kPath +
             " database. The database has not been changed. Compaction of this database has "
             "been cancelled.",
         {},
         1},
        {"Access refuses to start for the verification",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.shellResult = 5});
         },
         CompactResult::Failed,
         {"File Open Error", "Compaction Failed"},
         "Microsoft Access could not be started to verify the " + kPath +
             " database. The database has not been changed. Compaction of this database has "
             "been cancelled.",
         {},
         2},
        {"Access closes the copy without compacting it",
         [](DatabaseBench& t) {
             // Its lock lives long enough to be seen; its writes to the copy fail.
             t.access.scriptNextStart({.closesAfterMilliseconds = 6000});
             t.m->files().failAlways(FileOp::Write, t.copy(), RuntimeError(err::kDiskFull));
         },
         CompactResult::Failed,
         {"Compaction Failed"},
         "Microsoft Access closed the temporary copy of the " + kPath +
             " database without compacting it. The database has not been changed. Compaction "
             "of this database has been cancelled.",
         {},
         1},
        {"Access never creates its lock and does nothing",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({.createsLock = false, .closesAfterMilliseconds = {}});
         },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kTimedOut,
         {"_tmp.accdb"},
         1},
        {"Access hangs with the copy open",
         [](DatabaseBench& t) { t.access.scriptNextStart({.closesAfterMilliseconds = {}}); },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kTimedOut,
         {"_tmp.accdb", "_tmp.laccdb"},
         1},
        {"Access crashes and leaves its lock after the compaction",
         [](DatabaseBench& t) { t.access.scriptNextStart({.removesLock = false}); },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kTimedOut,
         {"_tmp.accdb", "_tmp.laccdb"},
         1},
        {"Access crashes and leaves its lock after the verification",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.removesLock = false});
         },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kTimedOut,
         {"_tmp.accdb", "_tmp.laccdb"},
         2},
        {"Access still has the temporary copy of an earlier run open",
         [](DatabaseBench& t) { t.fx.writeFile(t.copyLock(), "PC7"); },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         "Unable to compact the " + kPath +
             " database as its temporary copy S:\\Apps\\Orvane\\_tmp.accdb is still in use by "
             "Microsoft Access. The database has not been changed, and the compaction has been "
             "stopped.\r\n\r\nPlease ensure that Microsoft Access has finished with the "
             "temporary copy before attempting a database compaction.",
         {},
         0},
        {"the disk fills while the temporary copy is made",
         [](DatabaseBench& t) { t.m->files().setCapacity("S:", t.m->files().usedBytes("S:") + 3); },
         CompactResult::Failed,
         {"Compaction Failed"},
         "The following error was encountered while compacting the " + kPath +
             " database. \r\n\r\nDisk full",
         {},
         0},
        {"the disk fills while the compacted copy is copied back",
         [](DatabaseBench& t) {
             const uint64_t compactedSize = CompactBench::compacted(kBackEndContent).size();
             t.m->files().setCapacity("S:", t.m->files().usedBytes("S:") + 2 * compactedSize - 1);
         },
         CompactResult::Failed,
         {"Compaction Failed"},
         "The following error was encountered while compacting the " + kPath +
             " database. \r\n\r\nDisk full",
         {},
         2},
        {"the replacement is refused",
         [](DatabaseBench& t) {
             t.m->files().failNext(FileOp::Replace, t.backEnd(),
                                   RuntimeError(err::kPermissionDenied));
         },
         CompactResult::Failed,
         {"Compaction Failed"},
         "The following error was encountered while compacting the " + kPath +
             " database. \r\n\r\nPermission denied",
         {},
         2},
        {"a user opens the database during the compaction and keeps it open",
         [](DatabaseBench& t) {
             t.at(4000, [&t] { t.fx.writeFile(t.inServer("Orvane Data.laccdb"), "PC9"); });
         },
         CompactResult::Failed,
         {"Compaction Failed"},
         "The " + kPath +
             " database was opened while it was being compacted and was not closed within 10 "
             "minutes. The database has not been changed. Compaction of this database has been "
             "cancelled.",
         {"Orvane Data.laccdb"},
         2},
        {"a user opens the database in the verification and closes it before the copy back",
         [](DatabaseBench& t) {
             t.at(9000, [&t] { t.fx.writeFile(t.inServer("Orvane Data.laccdb"), "PC9"); });
             t.at(60000, [&t] { t.fx.removeFile(t.inServer("Orvane Data.laccdb")); });
             // Opening it left its time stamp changed, as Access does.
             t.at(60000,
                  [&t] { t.m->files().setTimes(t.backEnd(), 1, t.m->clock().fileTimeNow()); });
         },
         CompactResult::Failed,
         {"Compaction Failed"},
         "The " + kPath +
             " database was changed while it was being compacted, so it has not been replaced by "
             "its compacted copy. Compaction of this database has been cancelled.",
         {},
         2},
    };
}

TEST_F(CompactDatabaseTest, EveryFailureLeavesTheDatabaseByteIdenticalAndIsTold) {
    for (const FailureRow& row : failureRows()) {
        SCOPED_TRACE(row.what);
        DatabaseBench t;
        for (const std::string& title : row.titles) {
            t.expectBox(title);
        }
        row.arrange(t);
        const FileTree before = t.serverFiles();

        EXPECT_EQ(CompactDatabase(t.backEnd()), row.result);

        FileTree after = t.serverFiles();
        std::vector<std::string> leftBehind;
        for (const auto& [name, content] : after) {
            if (before.count(name) == 0) {
                leftBehind.push_back(name);
            } else {
                EXPECT_EQ(content, before.at(name)) << name;
            }
        }
        for (const auto& [name, content] : before) {
            if (name != "Orvane Data.laccdb" && name != "_tmp.laccdb") {
                EXPECT_EQ(after.count(name), 1u) << name;
            }
        }
        EXPECT_EQ(leftBehind, row.leftBehind);
        EXPECT_EQ(t.boxTitles(), row.titles);
        ASSERT_FALSE(t.boxTexts().empty());
        EXPECT_EQ(t.boxTexts().back(), row.lastText);
        for (const auto& box : t.m->dialogs().boxes()) {
            EXPECT_EQ(box.style, 4112u);
        }
        EXPECT_EQ(t.access.runs().size(), row.accessStarts);
    }
}

TEST_F(CompactDatabaseTest, AFailedVerificationIsToldAfterItsWorkingFilesAreGone) {
    access.scriptNextStart({});
    access.scriptNextStart({.verificationFails = true});
    bool shown = false;
    m->dialogs().expectBox("Compaction Failed", platform::answer::kOk, [&] {
        shown = true;
        EXPECT_FALSE(exists(copy()));
        EXPECT_FALSE(exists(errorLog()));
    });
    EXPECT_EQ(CompactDatabase(backEnd()), CompactResult::Failed);
    EXPECT_TRUE(shown);
    EXPECT_EQ(fx.read(backEnd()), kBackEndContent);
}

TEST_F(CompactDatabaseTest, EveryLockWaitEndsAtItsBound) {
    access.scriptNextStart({.closesAfterMilliseconds = {}});
    expectBox("Compaction Failed");
    EXPECT_EQ(CompactDatabase(backEnd()), CompactResult::FailedStopRun);
    // 2500 after the copy, then 30 minutes of waiting.
    EXPECT_EQ(now(), 2500u + 30u * 60u * 1000u);

    DatabaseBench kept;
    kept.at(4000, [&kept] { kept.fx.writeFile(kept.inServer("Orvane Data.laccdb"), "PC9"); });
    kept.expectBox("Compaction Failed");
    EXPECT_EQ(CompactDatabase(kept.backEnd()), CompactResult::Failed);
    EXPECT_EQ(kept.now(), 2500u + 5000u + 7500u + 10u * 60u * 1000u);
}

TEST_F(CompactDatabaseTest, WaitsKeepTheWindowsAlive) {
    access.scriptNextStart({.closesAfterMilliseconds = 60000});
    EXPECT_EQ(CompactDatabase(backEnd()), CompactResult::Compacted);
    // Two rounds before each pause: after the copy; the compaction's first pause and its
    // 22 polls up to the close at 62500; two for the verification; after the replacement.
    EXPECT_EQ(m->ui().pendingMessageRuns(), 2 * (1 + 23 + 2 + 1));
}

TEST_F(CompactDatabaseTest, LeftoverLogOfAnEarlierRunDoesNotCount) {
    fx.writeFile(errorLog(), "Verification failed: an earlier run");
    EXPECT_EQ(CompactDatabase(backEnd()), CompactResult::Compacted);
    EXPECT_FALSE(exists(errorLog()));
    EXPECT_EQ(fx.read(backEnd()), compacted(kBackEndContent));
}

TEST_F(CompactDatabaseTest, WorkingFilesLieInTheDatabasesOwnFolder) {
    // The folder's name holds the database's file name: only the file name is replaced.
    const std::string folder = "S:\\Orvane.accdb";
    fx.writeFile(folder + "\\Orvane.accdb", "front end");
    EXPECT_EQ(CompactDatabase(folder + "\\Orvane.accdb"), CompactResult::Compacted);
    ASSERT_EQ(access.runs().size(), 2u);
    EXPECT_EQ(access.runs()[0].database, "S:\\Orvane.accdb\\_tmp.accdb");
    EXPECT_EQ(fx.read(folder + "\\Orvane.accdb"), compacted("front end"));
    EXPECT_EQ(m->files().list(folder).size(), 1u);
}

TEST_F(CompactDatabaseTest, LockOfANameWithSeveralDotsIsTheStemBeforeTheFirstDot) {
    fx.writeFile(inServer("a.b.accdb"), "several dots");
    fx.writeFile(inServer("a.laccdb"), "PC9");
    expectBox("Compaction Failed");
    EXPECT_EQ(CompactDatabase(inServer("a.b.accdb")), CompactResult::Failed);
    EXPECT_TRUE(access.runs().empty());
    EXPECT_FALSE(exists(copy()));
}

TEST(CompactionProgress, ShareOfEightyHalvesToEven) {
    struct Row {
        size_t count;
        std::vector<int32_t> values;
    };
    const std::vector<Row> rows = {
        {1, {80}},
        {3, {27, 53, 80}},
        {7, {11, 23, 34, 46, 57, 69, 80}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        std::vector<int32_t> values;
        for (size_t i = 0; i < row.count; ++i) {
            values.push_back(CompactionProgress(i, row.count));
        }
        EXPECT_EQ(values, row.values);
    }
    EXPECT_EQ(CompactionProgress(0, 32), 2);  // 2.5
    EXPECT_EQ(CompactionProgress(2, 32), 8);  // 7.5
}

class CompactionStepTest : public CompactDatabaseTest {
  protected:
    CompactionOutcome runStep(const std::vector<std::string>& names) {
        return CompactDatabases(
            server(), names,
            CompactionReporter{[this](int32_t p) { progress.push_back(p); },
                               [this](const std::string& s) { steps.push_back(s); }});
    }
    std::vector<int32_t> progress;
    std::vector<std::string> steps;
};

TEST_F(CompactionStepTest, OneFailureIsListedAndTheNextDatabaseFollows) {
    fx.writeFile(inServer("x.accdb"), "x");
    fx.writeFile(inServer("y.accde"), "y");
    access.scriptNextStart({});
    access.scriptNextStart({.verificationFails = true});
    expectBox("Compaction Failed");
    const CompactionOutcome outcome = runStep({"x.accdb", "Orvane Data.accdb", "y.accde"});

    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"x.accdb"}));
    EXPECT_TRUE(outcome.notCompacted.empty());
    EXPECT_FALSE(outcome.allCompacted());
    EXPECT_EQ(progress, (std::vector<int32_t>{27, 53, 80}));
    EXPECT_EQ(steps,
              (std::vector<std::string>{inServer("x.accdb"), backEnd(), inServer("y.accde")}));
    EXPECT_EQ(fx.read(inServer("x.accdb")), "x");
    EXPECT_EQ(fx.read(backEnd()), compacted(kBackEndContent));
    EXPECT_EQ(fx.read(inServer("y.accde")), compacted("y"));
    EXPECT_EQ(access.runs().size(), 6u);
}

TEST_F(CompactionStepTest, AfterATimeOutTheRestIsLeftAlone) {
    fx.writeFile(inServer("x.accdb"), "x");
    fx.writeFile(inServer("y.accde"), "y");
    access.scriptNextStart({});
    access.scriptNextStart({});
    access.scriptNextStart({.removesLock = false});
    expectBox("Compaction Failed");
    const CompactionOutcome outcome = runStep({"x.accdb", "Orvane Data.accdb", "y.accde"});

    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"Orvane Data.accdb"}));
    EXPECT_EQ(outcome.notCompacted, (std::vector<std::string>{"y.accde"}));
    EXPECT_EQ(progress, (std::vector<int32_t>{27, 53}));
    EXPECT_EQ(fx.read(inServer("x.accdb")), compacted("x"));
    EXPECT_EQ(fx.read(backEnd()), kBackEndContent);
    EXPECT_EQ(fx.read(inServer("y.accde")), "y");
    EXPECT_EQ(access.runs().size(), 3u);
}

}  // namespace
}  // namespace orv::compact::test
