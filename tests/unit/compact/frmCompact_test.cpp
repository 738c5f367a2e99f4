#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compact/frmCompact.h"
#include "forms/runtime.h"
#include "launcher/frmSplash.h"
#include "launcher/front_end_refresh.h"
#include "launcher/run_state.h"
#include "launcher/settings_dates.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dates.h"
#include "platform/error.h"
#include "platform/resources.h"
#include "platform/sim/access_standin.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/gdi.h"
#include "platform/sim/ui.h"
#include "support/failure_kinds.h"
#include "unit/compact/compact_fixture.h"
#include "unit/graphics/bmp_fixture.h"

namespace orv::compact::test {
namespace {

using platform::sim::FileOp;

constexpr platform::FileTime kDay = 24LL * 3600 * 10000000;  // in 100 ns units
const std::string kClickFinish = "Click Finish to exit the Compact And Repair Wizard.";

// What a page shows: the visibility, captions and state of the controls.
struct Page {
    bool complete = false;  // imgSetupComplete
    bool banner = false;    // imgSetup
    bool bar = false;       // boxProgress and boxProgressBG
    bool runVisible = false;
    bool runEnabled = false;
    std::string runCaption;
    bool cancelEnabled = false;
    std::string cancelCaption;
    bool busy = false;
    friend bool operator==(const Page&, const Page&) = default;
};

std::ostream& operator<<(std::ostream& out, const Page& p) {
    return out << "{complete " << p.complete << ", banner " << p.banner << ", bar " << p.bar
               << ", run " << p.runVisible << p.runEnabled << " " << p.runCaption << ", cancel "
               << p.cancelEnabled << " " << p.cancelCaption << ", busy " << p.busy << "}";
}

const Page kWelcome{true, false, false, true, true, "Compact", true, "Cancel", false};
const Page kWorking{false, true, true, true, false, "Compact", false, "Cancel", true};
const Page kFinish{true, false, false, false, false, "Compact", true, "Finish", false};

class FrmCompactTest : public CompactTest {
  public:
    FrmCompact& form() { return frmCompact(); }
    const platform::sim::SimControl& state(const forms::Control& control) {
        return m->ui().control(control.handle());
    }
    Page page() {
        FrmCompact& f = form();
        const bool bar = f.boxProgress.Visible();
        EXPECT_EQ(f.boxProgressBG.Visible(), bar);
        EXPECT_TRUE(f.lblTask.Visible());
        EXPECT_TRUE(f.lblProgress.Visible());
        return Page{f.imgSetupComplete.Visible(),
                    f.imgSetup.Visible(),
                    bar,
                    f.cmdRun.Visible(),
                    f.cmdRun.Enabled(),
                    f.cmdRun.Caption(),
                    f.cmdCancel.Enabled(),
                    f.cmdCancel.Caption(),
                    forms::Screen().MousePointer() == forms::mousePointer::kHourglass};
    }
    void clickRun() { m->ui().click(form().cmdRun.handle()); }
    void clickCancel() { m->ui().click(form().cmdCancel.handle()); }
    std::string description() { return form().lblDescriptionComplete.Caption(); }
    std::optional<std::string> lastCompacted() {
        return fx.setting(fx.serverSettings(), "Server", "LastCompacted");
    }
    // Restore points made before the run, each created the given number of days ago.
    void addOldRestorePoints(int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string folder = inServer("Restore\\Old_" + std::to_string(i));
            fx.writeFile(folder + "\\Settings.ini", "old");
            const platform::FileTime created = m->clock().fileTimeNow() - (20 - i) * kDay;
            m->files().setTimes(folder, created, created);
        }
    }
    std::string restorePointOfThisRun() const {
        return "S:\\Apps\\Orvane\\Restore\\Compact_09-12-2026_14-05-08";
    }
};

TEST_F(FrmCompactTest, WelcomePageAndTheDatabaseList) {
    fx.writeFile(inServer("Archive.zyv"), "archive");
    form().Show();
    FrmCompact& f = form();
    EXPECT_EQ(page(), kWelcome);
    EXPECT_EQ(f.Caption(), "Compact And Repair");
    const platform::sim::SimWindow& window = m->ui().window(f.hWnd());
    EXPECT_EQ(window.spec.client, (platform::PixelSize{498, 360}));
    EXPECT_EQ(window.spec.iconResource, "APPICON");
    EXPECT_EQ(window.spec.border, platform::BorderStyle::FixedDialog);
    EXPECT_EQ(f.lblTitleComplete.Caption(), "Welcome to the Orvane 4  Compact And Repair Wizard");
    EXPECT_EQ(description(),
              "This will perform a periodic database compact and repair operation on the Orvane 4 "
              "database.\r\n\r\nIt is required that all users be logged out of the application "
              "before continuing.\r\n\r\nClick Compact to continue, or Cancel to exit the wizard.");
    EXPECT_EQ(f.lblTitle.Caption(), "Compacting Database");
    EXPECT_EQ(f.lblTask.Caption(), "Compacting database...");
    EXPECT_EQ(f.m_DatabaseFiles,
              (std::vector<std::string>{"Archive.zyv", "Orvane Data.accdb", "Orvane.accdb"}));
    // The bar lies on the band's left end, empty.
    EXPECT_EQ(f.boxProgress.Left(), 0);
    EXPECT_EQ(f.boxProgress.Top(), 4485);
    EXPECT_EQ(f.boxProgress.Height(), 160);
    EXPECT_EQ(f.boxProgress.Width(), 0);
    EXPECT_EQ(state(f.boxProgress).fillColour, platform::rgb(230, 139, 44));
    EXPECT_EQ(state(f.lblTitleComplete).font, (platform::FontSpec{"Tahoma", 12, true}));
    EXPECT_EQ(state(f.lblTitleComplete).container, f.imgSetupComplete.handle());
    EXPECT_TRUE(m->dialogs().boxes().empty());
}

TEST_F(FrmCompactTest, LoadThatCannotListTheServerFolderIsFatal) {
    launcher::ServerFolder = "S:\\Apps\\Missing";
    expectBox("Fatal Error");
    form().Show();
    EXPECT_FALSE(form().isLoaded());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "Path not found");
    EXPECT_EQ(m->dialogs().boxes()[0].style, 4112u);
    EXPECT_TRUE(platform::processState().loadedWindows.empty());
}

TEST_F(FrmCompactTest, FailureOfAnyKindInTheLoadIsToldAndUnloadsTheWindow) {
    for (const testsupport::FailureKind& kind : testsupport::failureKinds()) {
        SCOPED_TRACE(kind.what);
        CompactBench bench;
        for (const auto& picture : platform::res::kPictureResources) {
            bench.m->gdi().registerBitmapResource(
                std::string(picture.name), orv::test::resourceFile(std::string(picture.fileName)));
        }
        // The load has taken its pictures, and cannot lay the progress bar onto its band.
        bench.m->ui().failNextChange(platform::sim::ControlKind::Shape, kind.failure);
        bench.expectBox("Fatal Error");
        frmCompact().Show();

        ASSERT_EQ(bench.m->dialogs().boxes().size(), 1u);
        EXPECT_EQ(bench.m->dialogs().boxes()[0].text, kind.told);
        EXPECT_EQ(bench.m->dialogs().boxes()[0].style, 4112u);
        EXPECT_FALSE(frmCompact().isLoaded());
        EXPECT_TRUE(bench.m->ui().windows().empty());
        EXPECT_TRUE(platform::processState().loadedWindows.empty());
        // The unload has given the pictures back.
        EXPECT_EQ(bench.m->gdi().liveHandles(), 0);
    }
}

TEST_F(FrmCompactTest, WindowLayerMisusedInTheLoadReachesTheTestUntold) {
    m->ui().failNextChange(platform::sim::ControlKind::Shape, testsupport::windowLayerMisuse());
    EXPECT_THROW(form().Show(), std::logic_error);
    EXPECT_TRUE(m->dialogs().boxes().empty());
}

TEST_F(FrmCompactTest, ProgressBarStopsFourPixelsShortOfTheBandsEnd) {
    form().Show();
    struct Row {
        int32_t percent;
        int32_t width;
    };
    for (const Row& row :
         std::vector<Row>{{5, 372}, {27, 2009}, {100, 7440}, {150, 7440}, {-5, 0}, {80, 5952}}) {
        SCOPED_TRACE(row.percent);
        form().SetProgress(row.percent);
        EXPECT_EQ(form().boxProgress.Width(), row.width);
    }
    const int changes = state(form().boxProgress).changes;
    form().SetProgress(80);
    EXPECT_EQ(state(form().boxProgress).changes, changes);
    form().SetProgress(81);
    EXPECT_EQ(state(form().boxProgress).changes, changes + 1);
}

TEST_F(FrmCompactTest, OpenBackEndRefusesTheRunBeforeAnythingIsCopied) {
    struct Row {
        const char* what;
        std::string lock;
        std::optional<std::string> backEnd;  // [Client] BEDatabase of the client copy
    };
    const std::vector<Row> rows = {
        {"its lock", "Orvane Data.laccdb", std::nullopt},
        {"the older lock", "Orvane Data.ldb", std::nullopt},
        {"the back end the client settings name", "Other.laccdb", "Other.accdb"},
        {"a back end named with a folder", "Other.laccdb", "Offline\\Other.accdb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        struct Bench : FrmCompactTest {
            void TestBody() override {}
        } t;
        if (row.backEnd) {
            t.fx.setSetting(t.fx.clientSettings(), "Client", "BEDatabase", row.backEnd);
        }
        t.fx.writeFile(t.inServer(row.lock), "PC9");
        t.form().Show();
        const FileTree before = t.serverFiles();
        t.expectBox("Database Compaction");
        t.clickRun();

        ASSERT_EQ(t.boxTexts().size(), 1u);
        EXPECT_EQ(t.boxTexts()[0],
                  "Unable to perform the database compaction as the application is still in use. "
                  "Please ensure all users have closed the application before attempting a "
                  "database compaction.");
        EXPECT_EQ(t.m->dialogs().boxes()[0].style, 4112u);
        EXPECT_EQ(t.page(), kWelcome);
        EXPECT_EQ(t.serverFiles(), before);
        EXPECT_TRUE(t.access.runs().empty());

        // Once everybody has left, Compact runs.
        t.fx.removeFile(t.inServer(row.lock));
        t.clickRun();
        EXPECT_EQ(t.page(), kFinish);
        EXPECT_EQ(t.access.runs().size(), 4u);
    }
}

TEST_F(FrmCompactTest, WholeRunCompactsEveryDatabaseRecordsTheDateAndPrunesToFive) {
    fx.writeFile(inServer("Archive.zyv"), "archive");
    addOldRestorePoints(6);
    const FileTree before = serverFilesOutsideRestore();
    form().Show();

    std::vector<Page> pages;
    std::vector<std::string> steps;
    std::vector<int32_t> bars;
    m->clock().onAdvance([&](uint64_t) {
        if (form().isLoaded() && (steps.empty() || steps.back() != form().lblProgress.Caption())) {
            steps.push_back(form().lblProgress.Caption());
            bars.push_back(form().boxProgress.Width());
            pages.push_back(page());
        }
    });
    clickRun();

    // Every database compacted and verified; nothing else changed outside "Restore".
    FileTree expected = before;
    for (const char* name : {"Archive.zyv", "Orvane Data.accdb", "Orvane.accdb"}) {
        expected[name] = compacted(before.at(name));
    }
    // The date is added at the end of [Server], the file's last section.
    expected["Settings.ini"] += "LastCompacted=09/12/2026\r\n";
    EXPECT_EQ(serverFilesOutsideRestore(), expected);
    EXPECT_EQ(lastCompacted(), "09/12/2026");
    // The launcher reads it as today, and a client that has not refreshed since does.
    EXPECT_EQ(launcher::settingsDate(lastCompacted()), (platform::Date{2026, 12, 9}));
    EXPECT_TRUE(launcher::frontEndRefreshDue(lastCompacted(), OptText()));
    EXPECT_TRUE(launcher::frontEndRefreshDue(lastCompacted(), OptText("08/12/2026")));
    EXPECT_FALSE(launcher::frontEndRefreshDue(lastCompacted(), OptText("09/12/2026")));
    EXPECT_EQ(access.runs().size(), 6u);

    // The restore point holds the server folder's files from before the run.
    FileTree saved;
    for (const platform::DirEntry& entry : m->files().list(restorePointOfThisRun())) {
        saved[entry.name] = fx.read(restorePointOfThisRun() + "\\" + entry.name);
    }
    EXPECT_EQ(saved, before);
    // Seven restore points: the two oldest are gone.
    EXPECT_EQ(restorePoints(), (std::vector<std::string>{"Compact_09-12-2026_14-05-08", "Old_3",
                                                         "Old_4", "Old_5", "Old_6"}));

    EXPECT_EQ(steps,
              (std::vector<std::string>{"", "Creating restore point", inServer("Archive.zyv"),
                                        inServer("Orvane Data.accdb"), inServer("Orvane.accdb"),
                                        "Finalising compaction", "Complete"}));
    EXPECT_EQ(bars, (std::vector<int32_t>{0, 372, 2009, 3943, 5952, 6696, 7440}));
    // The hourglass comes after the first pause of the working page.
    ASSERT_EQ(pages.size(), 7u);
    Page first = kWorking;
    first.busy = false;
    EXPECT_EQ(pages[0], first);
    for (size_t i = 1; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i], kWorking) << steps[i];
    }
    EXPECT_EQ(page(), kFinish);
    EXPECT_EQ(form().lblTitleComplete.Caption(),
              "Completed the Orvane 4 Compact And Repair Wizard");
    EXPECT_EQ(
        description(),
        "Compact And Repair has finished compacting the Orvane 4 database.\r\n\r\n" + kClickFinish);
    EXPECT_TRUE(m->dialogs().boxes().empty());

    // Finish closes the wizard, and with it the program.
    clickCancel();
    EXPECT_FALSE(form().isLoaded());
    EXPECT_TRUE(platform::processState().loadedWindows.empty());
}

TEST_F(FrmCompactTest, OneFailedDatabaseIsListedAndNothingIsRecordedOrPruned) {
    fx.writeFile(inServer("Archive.zyv"), "archive");
    addOldRestorePoints(6);
    const FileTree before = serverFilesOutsideRestore();
    access.scriptNextStart({});
    access.scriptNextStart({});
    access.scriptNextStart({});
    access.scriptNextStart({.verificationFails = true});
    expectBox("Compaction Failed");
    form().Show();
    clickRun();

    EXPECT_EQ(page(), kFinish);
    EXPECT_EQ(description(),
              "Compact And Repair failed to compact all of the Orvane 4 database files.\r\n\r\n"
              "The following database file(s) failed to compact:\r\n\r\n-  Orvane Data.accdb"
              "\r\n\r\nA copy of every file of the server folder from before the compaction is "
              "kept in the restore point " +
                  restorePointOfThisRun() + ".\r\n\r\n" + kClickFinish);
    EXPECT_EQ(fx.read(inServer("Orvane Data.accdb")), before.at("Orvane Data.accdb"));
    EXPECT_EQ(fx.read(inServer("Archive.zyv")), compacted("archive"));
    EXPECT_EQ(fx.read(inServer("Orvane.accdb")), compacted(before.at("Orvane.accdb")));
    EXPECT_EQ(lastCompacted(), std::nullopt);
    EXPECT_EQ(fx.read(fx.serverSettings()), before.at("Settings.ini"));
    EXPECT_EQ(restorePoints().size(), 7u);
}

TEST_F(FrmCompactTest, TimeOutStopsTheRunAndListsWhatWasLeftAlone) {
    fx.writeFile(inServer("Archive.zyv"), "archive");
    const FileTree before = serverFilesOutsideRestore();
    access.scriptNextStart({});
    access.scriptNextStart({});
    access.scriptNextStart({.removesLock = false});  // Access crashes on the back end
    expectBox("Compaction Failed");
    form().Show();
    clickRun();

    EXPECT_EQ(description(),
              "Compact And Repair failed to compact all of the Orvane 4 database files.\r\n\r\n"
              "The following database file(s) failed to compact:\r\n\r\n-  Orvane Data.accdb"
              "\r\n\r\nThe compaction was stopped, so the following database file(s) were not "
              "compacted and have not been changed:\r\n\r\n-  Orvane.accdb\r\n\r\nA copy of "
              "every file of the server folder from before the compaction is kept in the "
              "restore point " +
                  restorePointOfThisRun() + ".\r\n\r\n" + kClickFinish);
    EXPECT_EQ(fx.read(inServer("Orvane Data.accdb")), before.at("Orvane Data.accdb"));
    EXPECT_EQ(fx.read(inServer("Orvane.accdb")), before.at("Orvane.accdb"));
    EXPECT_EQ(access.runs().size(), 3u);
    EXPECT_EQ(lastCompacted(), std::nullopt);
}

// What the wizard's whole run does when Access does not keep to its part, or only just
// does: every database byte for byte, the date, the restore points, and every word the
// user was told.
struct AccessCase {
    const char* what;
    std::function<void(FrmCompactTest&)> arrange;
    std::vector<std::string> compactedNames;  // databases that now hold their compacted copy
    FileTree leftBehind;                      // working files that stay, with their content
    bool recorded;                            // the date written and the restore points pruned
    std::vector<std::string> boxTexts;        // all titled "Compaction Failed", in order
    std::string description;                  // the finish page
};

const std::string kBackEndPath = "S:\\Apps\\Orvane\\Orvane Data.accdb";
const std::string kFrontEndPath = "S:\\Apps\\Orvane\\Orvane.accdb";
const std::string kRestorePoint = "S:\\Apps\\Orvane\\Restore\\Compact_09-12-2026_14-05-08";

std::string failedList(const std::string& list, const std::string& notCompacted) {
    std::string text =
        "Compact And Repair failed to compact all of the Orvane 4 database files.\r\n\r\n"
        "The following database file(s) failed to compact:\r\n\r\n" +
        list;
    if (!notCompacted.empty()) {
        text +=
            "\r\n\r\nThe compaction was stopped, so the following database file(s) were "
            "not compacted and have not been changed:\r\n\r\n" +
            notCompacted;
    }
    return text +
           "\r\n\r\nA copy of every file of the server folder from before the compaction is "
           "kept in the restore point " +
           kRestorePoint + ".\r\n\r\n" + kClickFinish;
}

std::string notSeen(const std::string& path) {
    return "Microsoft Access was not seen to open the compacted copy of the " + path +
           " database to verify it, so the database has been left as it was.\r\n\r\nIf "
           "Microsoft Access is set to open databases exclusively, it keeps no lock file; change "
           "its default open mode to Shared, then run Compact And Repair again.";
}

std::string emptyCopy(const std::string& path) {
    return "The compacted copy of the " + path +
           " database is empty, so the database has been left as it was.";
}

// Each database: its compaction as usual, then the verification as given.
void scriptVerifications(FrmCompactTest& t, const platform::sim::AccessBehaviour& verification) {
    for (int database = 0; database < 2; ++database) {
        t.access.scriptNextStart({});
        t.access.scriptNextStart(verification);
    }
}

std::vector<AccessCase> accessCases() {
    const std::string success =
        "Compact And Repair has finished compacting the Orvane 4 database.\r\n\r\n" + kClickFinish;
    return {
        {"a verification that never opens the copy",
         [](FrmCompactTest& t) {
             t.access.setDefaultBehaviour({.verificationCreatesLock = false});
         },
         {},
         {{"_tmp.accdb", CompactBench::compacted("back end")}},
         false,
         {notSeen(kBackEndPath)},
         failedList("-  Orvane Data.accdb", "-  Orvane.accdb")},
        {"a verification that holds the copy for half a second",
         [](FrmCompactTest& t) {
             scriptVerifications(t,
                                 {.lockAfterMilliseconds = 1000, .closesAfterMilliseconds = 500});
         },
         {"Orvane Data.accdb", "Orvane.accdb"},
         {},
         true,
         {},
         success},
        {"a verification that opens the copy only after the first 5000 ms",
         [](FrmCompactTest& t) { scriptVerifications(t, {.lockAfterMilliseconds = 6000}); },
         {"Orvane Data.accdb", "Orvane.accdb"},
         {},
         true,
         {},
         success},
        {"an empty compacted copy that passes its verification",
         [](FrmCompactTest& t) { t.access.setDefaultBehaviour({.compactsToEmpty = true}); },
         {},
         {},
         false,
         {emptyCopy(kBackEndPath), emptyCopy(kFrontEndPath)},
         failedList("-  Orvane Data.accdb\r\n\r\n-  Orvane.accdb", "")},
        {"a failed verification whose clean-up fails too",
         [](FrmCompactTest& t) {
             t.access.scriptNextStart({});
             t.access.scriptNextStart({.verificationFails = true});
             t.m->files().failNext(FileOp::DeleteFile, t.inServer("_tmp.accdb"),
                                   RuntimeError(err::kPermissionDenied));
         },
         {},
         {{"_tmp.accdb", CompactBench::compacted("back end")},
          {"_tmp.log", "Verification failed: S:\\Apps\\Orvane\\_tmp.accdb\r\n"}},
         false,
         {"There was an error while attempting to compact the " + kBackEndPath +
          " database. Compaction of this database has been cancelled."},
         "Compact And Repair has failed to compact the Orvane 4 database.\r\n\r\n70 - "
         "Permission denied"},
    };
}

TEST_F(FrmCompactTest, OnlyACopyAccessWasSeenToVerifyAndThatIsNotEmptyReplacesADatabase) {
    for (const AccessCase& row : accessCases()) {
        SCOPED_TRACE(row.what);
        struct Bench : FrmCompactTest {
            void TestBody() override {}
        } t;
        t.addOldRestorePoints(6);
        const FileTree before = t.serverFilesOutsideRestore();
        row.arrange(t);
        for (size_t i = 0; i < row.boxTexts.size(); ++i) {
            t.expectBox("Compaction Failed");
        }
        t.form().Show();
        t.clickRun();

        FileTree expected = before;
        for (const std::string& name : row.compactedNames) {
            expected[name] = compacted(before.at(name));
        }
        for (const auto& [name, content] : row.leftBehind) {
            expected[name] = content;
        }
        if (row.recorded) {
            expected["Settings.ini"] += "LastCompacted=09/12/2026\r\n";
        }
        EXPECT_EQ(t.serverFilesOutsideRestore(), expected);
        if (row.recorded) {
            EXPECT_EQ(t.lastCompacted(), "09/12/2026");
            EXPECT_EQ(t.restorePoints(),
                      (std::vector<std::string>{"Compact_09-12-2026_14-05-08", "Old_3", "Old_4",
                                                "Old_5", "Old_6"}));
        } else {
            EXPECT_EQ(t.lastCompacted(), std::nullopt);
            EXPECT_EQ(t.fx.read(t.fx.serverSettings()), before.at("Settings.ini"));
            EXPECT_EQ(t.restorePoints(),
                      (std::vector<std::string>{"Compact_09-12-2026_14-05-08", "Old_1", "Old_2",
                                                "Old_3", "Old_4", "Old_5", "Old_6"}));
        }
        EXPECT_EQ(t.boxTexts(), row.boxTexts);
        for (const auto& box : t.m->dialogs().boxes()) {
            EXPECT_EQ(box.title, "Compaction Failed");
            EXPECT_EQ(box.style, 4112u);
        }
        EXPECT_EQ(t.page(), kFinish);
        EXPECT_EQ(t.description(), row.description);
    }
}

TEST_F(FrmCompactTest, ServerFolderWithoutDatabasesChangesNothing) {
    fx.removeFile(inServer("Orvane.accdb"));
    fx.removeFile(inServer("Orvane Data.accdb"));
    fx.writeFile(inServer("_tmp.accdb"), "leftover of a crash");
    addOldRestorePoints(7);
    const FileTree before = serverFiles();
    form().Show();
    EXPECT_TRUE(form().m_DatabaseFiles.empty());
    clickRun();

    EXPECT_EQ(page(), kFinish);
    EXPECT_EQ(description(),
              "Compact And Repair found no Orvane 4 database files to compact in "
              "S:\\Apps\\Orvane. Nothing has been changed.\r\n\r\n" +
                  kClickFinish);
    EXPECT_EQ(serverFiles(), before);
    EXPECT_EQ(restorePoints().size(), 7u);
    EXPECT_TRUE(access.runs().empty());
}

TEST_F(FrmCompactTest, RefusedDateIsShownAndNothingIsPruned) {
    addOldRestorePoints(6);
    m->files().failAlways(FileOp::Write, fx.serverSettings(), RuntimeError(err::kPermissionDenied));
    form().Show();
    clickRun();

    EXPECT_EQ(page(), kFinish);
    EXPECT_EQ(description(),
              "Compact And Repair has finished compacting the Orvane 4 database, but was unable "
              "to record the date of the compaction in S:\\Apps\\Orvane\\Settings.ini.\r\n\r\n"
              "The client computers will not refresh their copies of the application until a "
              "compaction has been recorded.\r\n\r\n" +
                  kClickFinish);
    EXPECT_EQ(lastCompacted(), std::nullopt);
    EXPECT_EQ(fx.read(inServer("Orvane Data.accdb")), compacted("back end"));
    EXPECT_EQ(restorePoints().size(), 7u);
}

TEST_F(FrmCompactTest, DiskFillingDuringTheRestorePointEndsTheRunBeforeAnyCompaction) {
    const FileTree before = serverFiles();
    m->files().setCapacity("S:", m->files().usedBytes("S:") + 30);
    form().Show();
    clickRun();

    EXPECT_EQ(page(), kFinish);
    EXPECT_EQ(form().lblTitleComplete.Caption(),
              "Completed the Orvane 4 Compact And Repair Wizard");
    EXPECT_EQ(
        description(),
        "Compact And Repair has failed to compact the Orvane 4 database.\r\n\r\n61 - Disk full");
    EXPECT_EQ(serverFiles(), before);
    EXPECT_TRUE(restorePoints().empty());
    EXPECT_TRUE(access.runs().empty());
    EXPECT_EQ(lastCompacted(), std::nullopt);
}

TEST(FrmCompactRun, FailureOfAnyKindEndsTheRunOnTheFinishPage) {
    for (const testsupport::FailureKind& kind : testsupport::failureKinds()) {
        SCOPED_TRACE(kind.what);
        CompactBench bench;
        const FileTree before = bench.serverFiles();
        frmCompact().Show();
        // The run cannot show its first step.
        bench.m->ui().failNextChange(platform::sim::ControlKind::Label, kind.failure);
        bench.m->ui().click(frmCompact().cmdRun.handle());

        const std::string description = frmCompact().lblDescriptionComplete.Caption();
        EXPECT_TRUE(description.starts_with(
            "Compact And Repair has failed to compact the Orvane 4 database.\r\n\r\n"))
            << description;
        EXPECT_TRUE(description.ends_with(" - " + kind.told)) << description;
        EXPECT_TRUE(frmCompact().imgSetupComplete.Visible());
        EXPECT_EQ(frmCompact().cmdCancel.Caption(), "Finish");
        EXPECT_TRUE(frmCompact().cmdCancel.Enabled());
        EXPECT_NE(forms::Screen().MousePointer(), forms::mousePointer::kHourglass);
        EXPECT_TRUE(bench.m->dialogs().boxes().empty());
        EXPECT_EQ(bench.serverFiles(), before);
        EXPECT_TRUE(bench.access.runs().empty());
        frmCompact().Unload();
    }
}

TEST_F(FrmCompactTest, CloseBoxAndButtonsDoNothingWhileTheRunIsInProgress) {
    form().Show();
    m->ui().schedule(3000, [&] { m->ui().postClose(form().hWnd()); });
    m->ui().schedule(4000, [&] { m->ui().postClick(form().cmdCancel.handle()); });
    m->ui().schedule(4500, [&] { m->ui().postClick(form().cmdRun.handle()); });
    clickRun();
    EXPECT_TRUE(form().isLoaded());
    EXPECT_EQ(page(), kFinish);
    EXPECT_EQ(access.runs().size(), 4u);

    m->ui().pressClose(form().hWnd());
    EXPECT_FALSE(form().isLoaded());
}

TEST_F(FrmCompactTest, CancelClosesTheWizardAndShowsTheSplashOutsideTheCompactMode) {
    form().Show();
    clickCancel();
    EXPECT_FALSE(form().isLoaded());
    EXPECT_TRUE(platform::processState().loadedWindows.empty());
    EXPECT_TRUE(m->ui().windows().empty());

    launcher::LaunchMode = launcher::mode::kHoldSplash;
    form().Show();
    clickCancel();
    EXPECT_FALSE(form().isLoaded());
    EXPECT_EQ(platform::processState().loadedWindows, (std::vector<std::string>{"frmSplash"}));
    EXPECT_TRUE(launcher::frmSplash().Visible());
}

}  // namespace
}  // namespace orv::compact::test
