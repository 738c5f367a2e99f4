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
    // 2500 after the copy; each run of Access is seen done at its first test (5000), its
    // lock seen and gone by then; 2500 after the replacement.
    EXPECT_EQ(access.runs()[0].atMilliseconds, 2500u);
    EXPECT_EQ(access.runs()[1].atMilliseconds, 7500u);
    EXPECT_EQ(now(), 15000u);
}

TEST_F(CompactDatabaseTest, AccessThatKeepsToItsLockInItsOwnWaySucceeds) {
    struct Row {
        const char* what;
        std::vector<AccessBehaviour> starts;  // compaction, then verification
    };
    const std::vector<Row> rows = {
        {"no compaction lock, quick work", {{.createsLock = false}, {}}},
        {"long compaction", {{.closesAfterMilliseconds = 40000}, {}}},
        {"late compaction lock", {{.lockAfterMilliseconds = 6000}, {}}},
        {"compaction without a lock, late",
         {{.createsLock = false, .lockAfterMilliseconds = 9000}, {}}},
        {"late verification lock", {{}, {.lockAfterMilliseconds = 6000}}},
        {"long verification", {{}, {.closesAfterMilliseconds = 100000}}},
        {"brief locks between the tests",
         {{.lockAfterMilliseconds = 1000, .closesAfterMilliseconds = 500},
          {.lockAfterMilliseconds = 1000, .closesAfterMilliseconds = 500}}},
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

TEST_F(CompactDatabaseTest, VerificationWaitEndsAtTheFirstTestAfterItsLockWasSeenAndGone) {
    struct Row {
        const char* what;
        AccessBehaviour verification;
        uint64_t endsAfter;  // the end of the verification's wait, from its start
    };
    const std::vector<Row> rows = {
        {"open from the start for 3000 ms", {}, 5000},
        {"open for half a second between two looks",
         {.lockAfterMilliseconds = 1000, .closesAfterMilliseconds = 500},
         5000},
        {"open just before the first test",
         {.lockAfterMilliseconds = 4900, .closesAfterMilliseconds = 200},
         7500},
        {"open for 200 ms just after the first test",
         {.lockAfterMilliseconds = 5100, .closesAfterMilliseconds = 200},
         7500},
        {"open after 6000 ms for 3000 ms", {.lockAfterMilliseconds = 6000}, 10000},
        {"open at the last test before 60 s",
         {.lockAfterMilliseconds = 60000, .closesAfterMilliseconds = 1000},
         62500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DatabaseBench t;
        t.access.scriptNextStart({});
        t.access.scriptNextStart(row.verification);
        EXPECT_EQ(CompactDatabase(t.backEnd()), CompactResult::Compacted);
        EXPECT_EQ(t.fx.read(t.backEnd()), compacted(kBackEndContent));
        ASSERT_EQ(t.access.runs().size(), 2u);
        // The replacement follows the wait at once, then 2500 ms.
        EXPECT_EQ(t.now(), t.access.runs()[1].atMilliseconds + row.endsAfter + 2500u);
        EXPECT_TRUE(t.m->dialogs().boxes().empty());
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
    // What happens while the last box shows, after the failure and before the clean-up.
    std::function<void(DatabaseBench&)> whileTold = {};
};

const std::string kPath = "S:\\Apps\\Orvane\\Orvane Data.accdb";
const std::string kTimedOut =
    "Microsoft Access did not finish with the temporary copy S:\\Apps\\Orvane\\_tmp.accdb of "
    "the " +
    kPath +
    " database within 30 minutes. The database has not been changed.\r\n\r\n"
    "The compaction has been stopped, as Microsoft Access may still be using the temporary "
    "copy. The remaining database files have not been compacted.";

const std::string kNotSeen =
    "Microsoft Access was not seen to open the compacted copy of the " + kPath +
    " database to verify it, so the database has been left as it was.\r\n\r\n"
    "If Microsoft Access is set to open databases exclusively, it keeps no lock file; change "
    "its default open mode to Shared, then run Compact And Repair again.";

const std::string kCopyInUse =
    "Unable to compact the " + kPath +
    " database as its temporary copy S:\\Apps\\Orvane\\_tmp.accdb is still in use by "
    "Microsoft Access. The database has not been changed, and the compaction has been "
    "stopped.\r\n\r\nPlease ensure that Microsoft Access has finished with the "
    "temporary copy before attempting a database compaction.";

// Access opens the temporary copy again while its compacted content is copied beside the
// database: a user keeps the database open from the verification on, and closes it at
// the moment Access opens the copy, so that the copy back starts at the next test.
void reopenCopyDuringTheCopyBack(DatabaseBench& t) {
    t.at(9000, [&t] { t.fx.writeFile(t.inServer("Orvane Data.laccdb"), "PC9"); });
    t.at(14000, [&t] {
        t.fx.removeFile(t.inServer("Orvane Data.laccdb"));
        t.fx.writeFile(t.copyLock(), "PC7");
    });
}

// Access opens the temporary copy again at the moment the database is replaced, and the
// replacement is refused.
void reopenCopyAsTheReplacementIsRefused(DatabaseBench& t) {
    t.m->files().onNext(FileOp::Replace, t.backEnd(),
                        [&t] { t.fx.writeFile(t.copyLock(), "PC7"); });
    t.m->files().failNext(FileOp::Replace, t.backEnd(), RuntimeError(err::kPermissionDenied));
}

// Access opens the temporary copy for its compaction as it says, and closes it again
// unchanged: its writes to the copy fail.
FailureRow closesTheCopyUnchanged(const char* what, AccessBehaviour compaction) {
    return {what,
            [compaction](DatabaseBench& t) {
                t.access.scriptNextStart(compaction);
                t.m->files().failAlways(FileOp::Write, t.copy(), RuntimeError(err::kDiskFull));
            },
            CompactResult::Failed,
            {"Compaction Failed"},
            "Microsoft Access closed the temporary copy of the " + kPath +
                " database without compacting it. The database has not been changed. "
                "Compaction of this database has been cancelled.",
            {},
            1};
}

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
        // Its lock lives long enough to be seen at the first test.
        closesTheCopyUnchanged("Access closes the copy without compacting it",
                               {.closesAfterMilliseconds = 6000}),
        // Seen only by a look between the tests: the lock lives from 1000 to 1500 ms after
        // the start, and the first test comes at 5000 ms.
        closesTheCopyUnchanged(
            "Access holds the copy briefly between two tests and leaves it unchanged",
            {.lockAfterMilliseconds = 1000, .closesAfterMilliseconds = 500}),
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
        {"the verification never opens the copy",
         [](DatabaseBench& t) { t.access.setDefaultBehaviour({.verificationCreatesLock = false}); },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kNotSeen,
         {"_tmp.accdb"},
         2},
        {"the verification opens the copy only after 60 s",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.lockAfterMilliseconds = 60100});
         },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kNotSeen,
         {"_tmp.accdb"},
         2},
        {"Access leaves the compacted copy empty and verifies it",
         [](DatabaseBench& t) { t.access.setDefaultBehaviour({.compactsToEmpty = true}); },
         CompactResult::Failed,
         {"Compaction Failed"},
         "The compacted copy of the " + kPath +
             " database is empty, so the database has been left as it was.",
         {},
         2},
        {"Access still has the temporary copy of an earlier run open",
         [](DatabaseBench& t) { t.fx.writeFile(t.copyLock(), "PC7"); },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kCopyInUse,
         {},
         0},
        {"Access opens the temporary copy again while it is copied back",
         reopenCopyDuringTheCopyBack,
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kCopyInUse,
         {"_tmp.accdb", "_tmp.laccdb"},
         2},
        {"Access opens the temporary copy again and its copy cannot be removed",
         [](DatabaseBench& t) {
             reopenCopyDuringTheCopyBack(t);
             t.m->files().failNext(FileOp::DeleteFile, t.inServer("_tmp.new"),
                                   RuntimeError(err::kPermissionDenied));
         },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         kCopyInUse,
         {"_tmp.accdb", "_tmp.laccdb", "_tmp.new"},
         2},
        // A run-time error ends the compaction while Access holds the copy: the copy stays
        // and the run stops.
        {"Access opens the temporary copy again and the copy back finds the disk full",
         [](DatabaseBench& t) {
             reopenCopyDuringTheCopyBack(t);
             t.m->files().failNext(FileOp::Copy, t.inServer("_tmp.new"),
                                   RuntimeError(err::kDiskFull));
         },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         "The following error was encountered while compacting the " + kPath +
             " database. \r\n\r\nDisk full",
         {"_tmp.accdb", "_tmp.laccdb"},
         2},
        {"Access opens the temporary copy again as the replacement is refused",
         reopenCopyAsTheReplacementIsRefused,
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         "The following error was encountered while compacting the " + kPath +
             " database. \r\n\r\nPermission denied",
         {"_tmp.accdb", "_tmp.laccdb"},
         2},
        // Access opens the temporary copy while the user reads of the failure: the clean-up
        // that follows finds it open, as if it had been open all along.
        {"the verification fails, and Access opens the copy again while this is told",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.verificationFails = true});
         },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         "There was an error while attempting to compact the " + kPath +
             " database. Compaction of this database has been cancelled.",
         {"_tmp.accdb", "_tmp.laccdb", "_tmp.log"},
         2,
         [](DatabaseBench& t) { t.fx.writeFile(t.copyLock(), "PC7"); }},
        {"the replacement is refused, and Access opens the copy while this is told",
         [](DatabaseBench& t) {
             t.m->files().failNext(FileOp::Replace, t.backEnd(),
                                   RuntimeError(err::kPermissionDenied));
         },
         CompactResult::FailedStopRun,
         {"Compaction Failed"},
         "The following error was encountered while compacting the " + kPath +
             " database. \r\n\r\nPermission denied",
         {"_tmp.accdb", "_tmp.laccdb"},
         2,
         [](DatabaseBench& t) { t.fx.writeFile(t.copyLock(), "PC7"); }},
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
        for (size_t i = 0; i < row.titles.size(); ++i) {
            std::function<void()> whileShown;
            if (i + 1 == row.titles.size() && row.whileTold) {
                whileShown = [&] { row.whileTold(t); };
            }
            t.m->dialogs().expectBox(row.titles[i], platform::answer::kOk, whileShown);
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

TEST_F(CompactDatabaseTest, AFailureIsToldBeforeItsWorkingFilesAreRemoved) {
    struct Row {
        const char* what;
        std::function<void(DatabaseBench&)> arrange;
        std::vector<std::string> atTheBox;  // working files still there when the box shows
    };
    const std::vector<Row> rows = {
        {"the verification fails",
         [](DatabaseBench& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.verificationFails = true});
         },
         {"_tmp.accdb", "_tmp.log"}},
        {"the compacted copy is empty",
         [](DatabaseBench& t) { t.access.setDefaultBehaviour({.compactsToEmpty = true}); },
         {"_tmp.accdb", "_tmp.new"}},
        {"the replacement is refused",
         [](DatabaseBench& t) {
             t.m->files().failNext(FileOp::Replace, t.backEnd(),
                                   RuntimeError(err::kPermissionDenied));
         },
         {"_tmp.accdb", "_tmp.new"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DatabaseBench t;
        row.arrange(t);
        std::vector<std::string> atTheBox;
        t.m->dialogs().expectBox("Compaction Failed", platform::answer::kOk, [&] {
            for (const std::string name : {"_tmp.accdb", "_tmp.log", "_tmp.new"}) {
                if (t.exists(t.inServer(name))) {
                    atTheBox.push_back(name);
                }
            }
        });
        EXPECT_EQ(CompactDatabase(t.backEnd()), CompactResult::Failed);
        EXPECT_EQ(atTheBox, row.atTheBox);
        for (const std::string& name : row.atTheBox) {
            EXPECT_FALSE(t.exists(t.inServer(name))) << name;
        }
        EXPECT_EQ(t.fx.read(t.backEnd()), kBackEndContent);
    }
}

TEST_F(CompactDatabaseTest, AFailedCleanUpReachesTheCallerAfterTheFailureWasTold) {
    access.scriptNextStart({});
    access.scriptNextStart({.verificationFails = true});
    m->files().failNext(FileOp::DeleteFile, copy(), RuntimeError(err::kPermissionDenied));
    expectBox("Compaction Failed");
    try {
        (void)CompactDatabase(backEnd());
        ADD_FAILURE() << "the failed clean-up was not passed on";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::kPermissionDenied);
    }
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "There was an error while attempting to compact the " + kPath +
                                 " database. Compaction of this database has been cancelled.");
    EXPECT_EQ(fx.read(backEnd()), kBackEndContent);
}

// Access has the temporary copy open again, seen before the replacement or only after a
// run-time error ended the compaction: the stop is told, and only then is the new copy
// removed; a removal that fails is logged and the run still stops.
TEST_F(CompactDatabaseTest, AStopDuringTheCopyBackIsToldBeforeTheNewCopyIsRemoved) {
    struct Row {
        const char* what;
        void (*arrange)(DatabaseBench&);
        std::string box;
        const char* removedAt;  // the time of the copy back, from the start at 14:05:07
    };
    const std::vector<Row> rows = {
        {"seen before the replacement", reopenCopyDuringTheCopyBack, kCopyInUse, "14:05:22.000"},
        {"seen after the replacement was refused", reopenCopyAsTheReplacementIsRefused,
         "The following error was encountered while compacting the " + kPath +
             " database. \r\n\r\nPermission denied",
         "14:05:19.500"},
    };
    for (const Row& row : rows) {
        for (const bool removalFails : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (removalFails ? ", the new copy cannot be removed"
                                                               : ", the new copy goes"));
            DatabaseBench t;
            row.arrange(t);
            if (removalFails) {
                t.m->files().failNext(FileOp::DeleteFile, t.inServer("_tmp.new"),
                                      RuntimeError(err::kPathFileAccessError));
            }
            const std::string log = "C:\\Program\\Orvane.log";  // beside the program
            bool newCopyAtTheBox = false;
            t.m->dialogs().expectBox("Compaction Failed", platform::answer::kOk,
                                     [&] { newCopyAtTheBox = t.exists(t.inServer("_tmp.new")); });

            EXPECT_EQ(CompactDatabase(t.backEnd()), CompactResult::FailedStopRun);

            EXPECT_EQ(t.boxTexts(), std::vector<std::string>{row.box});
            EXPECT_TRUE(newCopyAtTheBox);
            EXPECT_EQ(t.exists(t.inServer("_tmp.new")), removalFails);
            EXPECT_TRUE(t.exists(t.copy()));
            EXPECT_EQ(t.fx.read(t.backEnd()), kBackEndContent);
            if (removalFails) {
                // Only the removal is logged.
                EXPECT_EQ(t.fx.read(log), "09/12/26 " + std::string(row.removedAt) +
                                              "\tPC1\tRun-Time Error\tCalvarine "
                                              "2:CompactDatabase\t75\tPath/File access error\r\n");
            } else {
                EXPECT_FALSE(t.exists(log));
            }
        }
    }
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
    // After the copy, the compaction and the verification, then 10 minutes of waiting.
    EXPECT_EQ(kept.now(), 2500u + 5000u + 5000u + 10u * 60u * 1000u);

    // Access never seen to open the copy for its verification: 60 s after its start.
    DatabaseBench unseen;
    unseen.access.setDefaultBehaviour({.verificationCreatesLock = false});
    unseen.expectBox("Compaction Failed");
    EXPECT_EQ(CompactDatabase(unseen.backEnd()), CompactResult::FailedStopRun);
    EXPECT_EQ(unseen.now(), 2500u + 5000u + 60000u);
}

TEST_F(CompactDatabaseTest, WaitsKeepTheWindowsAlive) {
    access.scriptNextStart({.closesAfterMilliseconds = 60000});
    EXPECT_EQ(CompactDatabase(backEnd()), CompactResult::Compacted);
    // Two rounds before each pause: after the copy; every 250 ms of the compaction's wait
    // up to the close at 62500 (240); every 250 ms of the verification's up to its first
    // test (20); after the replacement.
    EXPECT_EQ(m->ui().pendingMessageRuns(), 2 * (1 + 240 + 20 + 1));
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
