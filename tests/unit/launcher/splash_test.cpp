#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/runtime.h"
#include "launcher/frmSplash.h"
#include "launcher/front_end_refresh.h"
#include "launcher/modMain.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/gdi.h"
#include "platform/sim/profile.h"
#include "platform/sim/shell.h"
#include "platform/sim/ui.h"
#include "support/failure_kinds.h"
#include "unit/launcher/launch_world.h"

namespace orv::launcher {
namespace {

using platform::answer::kOk;
using platform::sim::RegionShape;
using platform::sim::SimMessage;
using platform::sim::SimUi;

const std::string kLastCompacted = "LastCompacted";

class Splash : public ::testing::Test, protected testsupport::LaunchWorld {
  protected:
    // The window is gone, and its destruction reached its own procedure only: the
    // procedure that had been put in its place was taken away before.
    ::testing::AssertionResult destroyedWithItsOwnProcedure(platform::WindowHandle window) {
        if (ui().exists(window)) {
            return ::testing::AssertionFailure() << "the window still exists";
        }
        int destroys = 0;
        for (const SimMessage& message : ui().messages()) {
            if (message.window != window || message.message != platform::wm::kDestroy) {
                continue;
            }
            if (message.procedure != SimUi::kSystemProcedure) {
                return ::testing::AssertionFailure()
                       << "the window was destroyed with another procedure in its place";
            }
            ++destroys;
        }
        if (destroys != 1) {
            return ::testing::AssertionFailure() << destroys << " destructions";
        }
        return ::testing::AssertionSuccess();
    }
    platform::sim::SimUi& ui() { return m->ui(); }
    const platform::sim::SimControl& state(const forms::Control& control) {
        return ui().control(control.handle());
    }
    std::vector<std::string> accessLines() const {
        std::vector<std::string> lines;
        for (const auto& run : access.runs()) {
            lines.push_back(run.parameters);
        }
        return lines;
    }
    std::optional<std::string> clientValue(const std::string& key) {
        return install.setting(install.clientSettings(), "Server", key);
    }
    void setCompacted(const std::optional<std::string>& onServer,
                      const std::optional<std::string>& onClient) {
        install.setSetting(install.serverSettings(), "Server", kLastCompacted, onServer);
        install.setSetting(install.clientSettings(), "Server", kLastCompacted, onClient);
    }
    std::string openLocal() const {
        return "/runtime \"" + client("Orvane.accdb") + "\" /cmd opendatabase";
    }
};

// ---- The road of a normal launch ----

TEST_F(Splash, NormalLaunchChecksStartsAccessAndClosesFiveSecondsLater) {
    clientRun();
    Main();

    EXPECT_EQ(LaunchMode, mode::kNormalLaunch);
    EXPECT_TRUE(m->dialogs().boxes().empty());
    // The checks ran: the trusted-location check made its entries.
    EXPECT_FALSE(m->registry()
                     .subKeyNames(platform::kHkeyCurrentUser,
                                  "Software\\Microsoft\\Office\\16.0\\Access\\Security\\"
                                  "Trusted Locations")
                     .empty());
    ASSERT_TRUE(frmSplash().isLoaded());
    const auto& window = ui().window(frmSplash().hWnd());
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.spec.caption, "Launching");
    EXPECT_EQ(window.spec.border, platform::BorderStyle::None);
    EXPECT_EQ(window.spec.client, (platform::PixelSize{439, 248}));
    EXPECT_EQ(window.spec.iconResource, "APPICON");
    EXPECT_TRUE(window.spec.picture);
    EXPECT_EQ(state(frmSplash().picSplash).bounds, (platform::PixelRect{0, 0, 439, 248}));
    EXPECT_EQ(state(frmSplash().picSplash).picture, window.spec.picture);
    // The splash picture has no magenta: the shape is the whole window.
    EXPECT_EQ(m->gdi().windowRegion(frmSplash().hWnd()), RegionShape::rectangle(0, 0, 439, 248));

    const auto& starts = m->shell().starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].verb, "Open");
    EXPECT_EQ(starts[0].file, std::string(testsupport::kAccessFolder) + "\\MSACCESS.EXE");
    EXPECT_EQ(starts[0].parameters, openLocal());
    EXPECT_EQ(starts[0].showCommand, platform::sw::kShowNormal);
    EXPECT_EQ(state(frmSplash().tmrShutdown).interval, 5000u);

    // A click on the picture does not close the splash of a normal launch.
    ui().click(frmSplash().picSplash.handle());
    EXPECT_TRUE(frmSplash().isLoaded());

    const uint64_t started = starts[0].atMilliseconds;
    forms::runUntilAllFormsUnloaded();
    EXPECT_FALSE(frmSplash().isLoaded());
    EXPECT_TRUE(platform::processState().loadedWindows.empty());
    EXPECT_EQ(m->clock().elapsedMilliseconds(), started + 5000);
    // Access runs on with the front end open; the splash started it once.
    EXPECT_TRUE(IsDatabaseInUse(client("Orvane.accdb")));
    EXPECT_EQ(access.runs().size(), 1u);
    EXPECT_TRUE(m->dialogs().boxes().empty());
}

TEST_F(Splash, ChecksRunInOrderAndTheFirstFailureEndsTheLaunch) {
    struct Row {
        const char* what;
        std::function<void(LaunchWorld&)> breakIt;
        std::string title;
    };
    const std::vector<Row> rows{
        {"no Microsoft Access",
         [](LaunchWorld& w) {
             ASSERT_TRUE(w.m->registry().deleteKey(platform::kHkeyLocalMachine,
                                                   "Software\\Microsoft\\Office"));
         },
         "Microsoft Access Not Found"},
        {"trusted locations refused",
         [](LaunchWorld& w) {
             w.m->registry().denyWrites(platform::kHkeyCurrentUser, "Software\\Microsoft\\Office");
         },
         "Trusted Locations Denied"},
        {"client folder not writable",
         [](LaunchWorld& w) { w.m->files().denyWrites(w.install.clientFolder()); },
         "Insufficient Permissions"},
        {"upgrade under way on the server",
         [](LaunchWorld& w) {
             w.install.setSetting(w.install.serverSettings(), "Server", "Upgrade", "InProgress");
         },
         ""},
    };
    // Row i breaks its own check and every later one: only its own message comes.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.what);
        testsupport::LaunchWorld w;
        w.clientRun();
        // The splash on its own, as the start procedure shows it after its validation.
        ASSERT_TRUE(ValidateApplication());
        LaunchMode = mode::kNormalLaunch;
        for (size_t later = i; later < rows.size(); ++later) {
            rows[later].breakIt(w);
        }
        w.m->dialogs().expectBox(row.title, kOk);
        frmSplash().Show();

        EXPECT_EQ(w.m->dialogs().boxes().size(), 1u);
        EXPECT_EQ(w.m->dialogs().pendingBoxes(), 0u);
        EXPECT_FALSE(frmSplash().isLoaded());
        EXPECT_TRUE(w.m->shell().starts().empty());
        // Nothing was refreshed either.
        EXPECT_EQ(w.install.read(w.client("Orvane.accdb")), "local front end");
    }
}

TEST_F(Splash, UnloadedByAFailedCheckTheSplashIsNotShaped) {
    clientRun();
    ASSERT_TRUE(
        m->registry().deleteKey(platform::kHkeyLocalMachine, "Software\\Microsoft\\Office"));
    m->dialogs().expectBox("Microsoft Access Not Found", kOk);
    Main();
    EXPECT_EQ(m->gdi().windowRegionCount(), 0);
    EXPECT_EQ(m->gdi().liveHandles(), 0);
    EXPECT_TRUE(platform::processState().loadedWindows.empty());
    EXPECT_TRUE(m->gdi().faults().empty());
}

TEST_F(Splash, SecondActivationDoesNothing) {
    clientRun();
    Main();
    frmSplash().Hide();
    frmSplash().Show();
    EXPECT_EQ(access.runs().size(), 1u);
    EXPECT_TRUE(m->dialogs().boxes().empty());
}

// ---- The front-end refresh ----

TEST_F(Splash, RefreshFollowsTheDatesAndTheClientsState) {
    struct Row {
        const char* what;
        std::optional<std::string> server;
        std::optional<std::string> client;
        bool frontEndOpen;
        bool copied;
    };
    const std::vector<Row> rows{
        {"client value missing", "01/12/2026", std::nullopt, false, true},
        {"client value not a date", "01/12/2026", "never", false, true},
        {"client earlier", "01/12/2026", "30/11/2026", false, true},
        {"client earlier in another form", "1-12-2026", "2026-11-30", false, true},
        {"same day", "01/12/2026", "01/12/2026", false, false},
        {"same day written otherwise", "1/12/2026", "01.12.2026", false, false},
        {"client later", "01/12/2026", "02/12/2026", false, false},
        {"times of day count for nothing", "01/12/2026 18:00", "01/12/2026 6:00:00", false, false},
        {"server date with a time", "01/12/2026 6:30 PM", "30/11/2026 23:59", false, true},
        {"server day and month the other way round", "12/13/2026", "01/12/2026", false, true},
        {"client day and month the other way round", "01/12/2026", "12/13/2026", false, false},
        {"server time that does not exist", "01/12/2026 25:00", std::nullopt, false, false},
        {"server value missing", std::nullopt, std::nullopt, false, false},
        {"server value not a date", "last Tuesday", std::nullopt, false, false},
        {"server value a day that does not exist", "31/11/2026", std::nullopt, false, false},
        {"front end open", "01/12/2026", std::nullopt, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::LaunchWorld w;
        w.clientRun();
        w.install.setSetting(w.install.serverSettings(), "Server", kLastCompacted, row.server);
        w.install.setSetting(w.install.clientSettings(), "Server", kLastCompacted, row.client);
        if (row.frontEndOpen) {
            w.install.writeFile(w.client("Orvane.laccdb"), "");
        }
        Main();

        EXPECT_TRUE(w.m->dialogs().boxes().empty());
        EXPECT_EQ(w.install.read(w.client("Orvane.accdb")),
                  row.copied ? "server front end" : "local front end");
        EXPECT_EQ(w.install.setting(w.install.clientSettings(), "Server", kLastCompacted),
                  row.copied ? row.server : row.client);
        EXPECT_FALSE(w.install.exists(w.client("Orvane.accdb.download")));
        ASSERT_EQ(w.m->shell().starts().size(), 1u);
        EXPECT_EQ(w.m->shell().starts()[0].parameters,
                  "/runtime \"" + w.client("Orvane.accdb") + "\" /cmd opendatabase");
    }
}

TEST_F(Splash, LockFileOfAnyFormKeepsAnOpenFrontEnd) {
    for (const char* lock : {"Orvane.laccdb", "Orvane.ldb"}) {
        SCOPED_TRACE(lock);
        testsupport::LaunchWorld w;
        w.clientRun();
        w.install.setSetting(w.install.serverSettings(), "Server", kLastCompacted, "01/12/2026");
        w.install.writeFile(w.client(lock), "");
        Main();
        EXPECT_EQ(w.install.read(w.client("Orvane.accdb")), "local front end");
    }
}

TEST_F(Splash, FrontEndNameWithoutADotLaunchesWithoutAnErrorBox) {
    install.layOutServer();
    install.layOutClient();
    for (const std::string& file : {install.serverSettings(), install.clientSettings()}) {
        install.setSetting(file, "Client", "FEDatabase", "Orvane");
    }
    install.writeFile(server("Orvane"), "server front end");
    install.writeFile(client("Orvane"), "local front end");
    install.setSetting(install.serverSettings(), "Server", kLastCompacted, "01/12/2026");
    install.runFromClientFolder();
    Main();
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_EQ(install.read(client("Orvane")), "server front end");
    EXPECT_EQ(accessLines(), (std::vector<std::string>{"/runtime \"" + client("Orvane") +
                                                       "\" /cmd opendatabase"}));
}

TEST_F(Splash, OfflineClientIsNeverRefreshedAndOpensItsOwnFrontEnd) {
    install.layOutServer();
    install.layOutOfflineClient();
    install.runFromClientFolder();
    install.setSetting(install.serverSettings(), "Server", kLastCompacted, "01/12/2026");
    install.setSetting(install.clientSettings(), "Client", "Offline", " yes ");
    Main();
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_EQ(install.read(client("Orvane.accdb")), "local front end");
    EXPECT_EQ(accessLines(), (std::vector<std::string>{openLocal()}));
}

TEST_F(Splash, RunInTheServerFolderOpensTheServerFrontEndReadOnly) {
    struct Row {
        const char* frontEnd;
        const char* before;
    };
    const std::vector<Row> rows{
        {"Orvane.accdb", ""},
        {"Orvane.ACCDB", "/runtime "},
        {"Orvane.accde", "/runtime "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frontEnd);
        testsupport::LaunchWorld w;
        w.install.layOutServer();
        w.install.setSetting(w.install.serverSettings(), "Client", "FEDatabase", row.frontEnd);
        w.install.writeFile(w.server(row.frontEnd), "server front end");
        w.install.runFromServerFolder("Orvane");
        Main();
        EXPECT_TRUE(w.m->dialogs().boxes().empty());
        ASSERT_EQ(w.m->shell().starts().size(), 1u);
        EXPECT_EQ(w.m->shell().starts()[0].parameters, std::string(row.before) + "\"" +
                                                           w.server(row.frontEnd) +
                                                           "\" /cmd openreadonlydatabase");
    }
}

TEST_F(Splash, FailedCopyKeepsTheOldFrontEndAndEndsTheLaunchWithFatalError) {
    struct Row {
        const char* what;
        std::function<void(LaunchWorld&)> breakIt;
        std::string description;
    };
    const std::vector<Row> rows{
        {"disk full half way",
         [](LaunchWorld& w) { w.m->files().setCapacity("C:", w.m->files().usedBytes("C:") + 5); },
         "Disk full"},
        {"front end held by another program",
         [](LaunchWorld& w) { w.m->files().holdOpen(w.client("Orvane.accdb")); },
         "Permission denied"},
        {"server front end unreadable",
         [](LaunchWorld& w) {
             w.m->files().failAlways(platform::sim::FileOp::Copy, w.server("Orvane.accdb"),
                                     RuntimeError(err::kDeviceIoError));
         },
         "Device I/O error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::LaunchWorld w;
        w.clientRun();
        w.install.setSetting(w.install.serverSettings(), "Server", kLastCompacted, "01/12/2026");
        w.install.setSetting(w.install.clientSettings(), "Server", kLastCompacted, "01/11/2026");
        const std::string clientSettingsBefore = w.install.read(w.install.clientSettings());
        row.breakIt(w);
        w.m->dialogs().expectBox("Fatal Error", kOk);
        Main();

        ASSERT_EQ(w.m->dialogs().boxes().size(), 1u);
        EXPECT_EQ(w.m->dialogs().boxes()[0].text, row.description);
        EXPECT_EQ(w.m->dialogs().boxes()[0].style, 4112u);
        w.m->files().releaseHold(w.client("Orvane.accdb"));
        EXPECT_EQ(w.install.read(w.client("Orvane.accdb")), "local front end");
        EXPECT_FALSE(w.install.exists(w.client("Orvane.accdb.download")));
        EXPECT_EQ(w.install.read(w.install.clientSettings()), clientSettingsBefore);
        EXPECT_TRUE(w.m->shell().starts().empty());
        EXPECT_FALSE(frmSplash().isLoaded());
        EXPECT_EQ(w.m->gdi().windowRegionCount(), 0);
    }
}

TEST_F(Splash, FrontEndHeldForAMomentIsWaitedForAndALastingHoldFails) {
    struct Row {
        const char* what;
        std::function<void(LaunchWorld&)> arrange;
        bool refreshed;
        uint64_t waitedMs;  // the launch sleeps nowhere else before Access is started
        std::string error;  // the "Fatal Error" text when not refreshed
    };
    const auto heldFor = [](std::optional<uint32_t> ms) {
        return [ms](LaunchWorld& w) { w.m->files().holdOpen(w.client("Orvane.accdb"), ms); };
    };
    const std::vector<Row> rows{
        {"held for 1.1 s", heldFor(1100), true, 1250, ""},
        {"held for 4.9 s", heldFor(4900), true, 5000, ""},
        {"held for 5.3 s", heldFor(5300), false, 5000, "Permission denied"},
        {"held until released", heldFor(std::nullopt), false, 5000, "Permission denied"},
        {"download held once",
         [](LaunchWorld& w) {
             w.m->files().failNext(platform::sim::FileOp::Replace,
                                   w.client("Orvane.accdb.download"),
                                   RuntimeError(err::kPermissionDenied));
         },
         true, 250, ""},
        {"move failing otherwise",
         [](LaunchWorld& w) {
             w.m->files().failNext(platform::sim::FileOp::Replace, w.client("Orvane.accdb"),
                                   RuntimeError(err::kPathFileAccessError));
         },
         false, 0, "Path/File access error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<int> messageRunsAtPauses;
        testsupport::LaunchWorld w;
        w.clientRun();
        w.install.setSetting(w.install.serverSettings(), "Server", kLastCompacted, "01/12/2026");
        w.install.setSetting(w.install.clientSettings(), "Server", kLastCompacted, "01/11/2026");
        const std::string clientSettingsBefore = w.install.read(w.install.clientSettings());
        row.arrange(w);
        w.m->clock().onAdvance(
            [&](uint64_t) { messageRunsAtPauses.push_back(w.m->ui().pendingMessageRuns()); });
        if (!row.refreshed) {
            w.m->dialogs().expectBox("Fatal Error", kOk);
        }
        Main();
        w.m->files().releaseHold(w.client("Orvane.accdb"));

        // The windows were kept alive: messages processed twice before each pause.
        std::vector<int> twiceBeforeEach;
        for (uint64_t slept = 250; slept <= row.waitedMs; slept += 250) {
            twiceBeforeEach.push_back(static_cast<int>(slept / 250 * 2));
        }
        EXPECT_EQ(messageRunsAtPauses, twiceBeforeEach);
        EXPECT_FALSE(w.install.exists(w.client("Orvane.accdb.download")));
        if (row.refreshed) {
            EXPECT_TRUE(w.m->dialogs().boxes().empty());
            EXPECT_EQ(w.install.read(w.client("Orvane.accdb")), "server front end");
            EXPECT_EQ(w.install.setting(w.install.clientSettings(), "Server", kLastCompacted),
                      "01/12/2026");
            ASSERT_EQ(w.m->shell().starts().size(), 1u);
            EXPECT_EQ(w.m->shell().starts()[0].atMilliseconds, row.waitedMs);
        } else {
            ASSERT_EQ(w.m->dialogs().boxes().size(), 1u);
            EXPECT_EQ(w.m->dialogs().boxes()[0].text, row.error);
            EXPECT_EQ(w.m->clock().elapsedMilliseconds(), row.waitedMs);
            EXPECT_EQ(w.install.read(w.client("Orvane.accdb")), "local front end");
            EXPECT_EQ(w.install.read(w.install.clientSettings()), clientSettingsBefore);
            EXPECT_TRUE(w.m->shell().starts().empty());
            EXPECT_FALSE(frmSplash().isLoaded());
        }
    }
}

TEST_F(Splash, FailureOfAnyKindInTheLaunchIsToldAndLeavesNothingToKeepTheProcessAlive) {
    for (const testsupport::FailureKind& kind : testsupport::failureKinds()) {
        SCOPED_TRACE(kind.what);
        testsupport::LaunchWorld w;
        w.clientRun();
        // The launch's last step: the shutdown timer cannot be started.
        w.m->ui().failNextChange(platform::sim::ControlKind::Timer, kind.failure);
        w.m->dialogs().expectBox("Fatal Error", kOk);
        Main();

        ASSERT_EQ(w.m->dialogs().boxes().size(), 1u);
        EXPECT_EQ(w.m->dialogs().boxes()[0].text, kind.told);
        EXPECT_EQ(w.m->dialogs().boxes()[0].style, 4112u);
        EXPECT_FALSE(frmSplash().isLoaded());
        EXPECT_TRUE(w.m->ui().windows().empty());
        EXPECT_EQ(w.m->gdi().windowRegionCount(), 0);
        EXPECT_NO_THROW(forms::runUntilAllFormsUnloaded());
        // Microsoft Access had been started, and runs on.
        EXPECT_EQ(w.access.runs().size(), 1u);
    }
}

TEST_F(Splash, TestScriptFailureInTheLaunchReachesTheTestUntold) {
    struct Row {
        const char* what;
        std::function<void(LaunchWorld&)> breakIt;
        std::vector<std::string> boxes;  // the titles of the boxes shown on the way
    };
    const std::vector<Row> rows{
        {"a box the test did not script",
         [](LaunchWorld& w) {
             ASSERT_TRUE(w.m->registry().deleteKey(platform::kHkeyLocalMachine,
                                                   "Software\\Microsoft\\Office"));
         },
         {"Microsoft Access Not Found"}},
        {"the window layer misused",
         [](LaunchWorld& w) {
             w.m->ui().failNextChange(platform::sim::ControlKind::Timer,
                                      testsupport::windowLayerMisuse());
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::LaunchWorld w;
        w.clientRun();
        row.breakIt(w);
        EXPECT_THROW(Main(), std::logic_error);
        EXPECT_EQ(w.boxTitles(), row.boxes);
    }
}

TEST_F(Splash, FrontEndRefreshedFromAReadOnlyServerFileCanBeRefreshedAgain) {
    clientRun();
    setCompacted("01/12/2026", "01/11/2026");
    m->files().setAttributes(server("Orvane.accdb"), platform::kAttrReadOnly);
    Main();
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_EQ(install.read(client("Orvane.accdb")), "server front end");
    EXPECT_EQ(m->files().stat(client("Orvane.accdb"))->attributes & platform::kAttrReadOnly, 0u);

    // The refresh after the next compaction, from a new front end that is read-only on the
    // server again.
    m->files().setAttributes(server("Orvane.accdb"), 0);
    install.writeFile(server("Orvane.accdb"), "newer server front end");
    m->files().setAttributes(server("Orvane.accdb"), platform::kAttrReadOnly);
    replaceLocalFrontEnd(server("Orvane.accdb"), client("Orvane.accdb"));
    EXPECT_EQ(install.read(client("Orvane.accdb")), "newer server front end");
}

TEST_F(Splash, RefusedWriteOfTheClientDateIsLoggedAndTheLaunchGoesOn) {
    clientRun();
    setCompacted("01/12/2026", "01/11/2026");
    m->files().failAlways(platform::sim::FileOp::Write, install.clientSettings(),
                          RuntimeError(err::kPermissionDenied));
    Main();
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_EQ(install.read(client("Orvane.accdb")), "server front end");
    m->files().clearFailures();
    EXPECT_EQ(clientValue(kLastCompacted), "01/11/2026");  // so the next launch copies again
    const std::string log = install.read(client("Orvane.log"));
    EXPECT_NE(log.find("Could not write [Server] LastCompacted to " + install.clientSettings()),
              std::string::npos)
        << log;
    EXPECT_EQ(accessLines(), (std::vector<std::string>{openLocal()}));
}

TEST_F(Splash, RefusedAccessStartIsToldAndTheSplashStillCloses) {
    clientRun();
    access.scriptNextStart({.shellResult = 5});
    m->dialogs().expectBox("File Open Error", kOk);
    Main();
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"File Open Error"}));
    EXPECT_EQ(state(frmSplash().tmrShutdown).interval, 5000u);
    forms::runUntilAllFormsUnloaded();
    EXPECT_FALSE(frmSplash().isLoaded());
}

// ---- The hold splash ----

TEST_F(Splash, HoldSplashStaysUntilClicked) {
    clientRun("/H");
    Main();
    EXPECT_EQ(LaunchMode, mode::kHoldSplash);
    ASSERT_TRUE(frmSplash().isLoaded());
    EXPECT_TRUE(m->shell().starts().empty());
    EXPECT_EQ(state(frmSplash().tmrShutdown).interval, 0u);
    EXPECT_TRUE(PrevWndProc());
    EXPECT_NE(ui().window(frmSplash().hWnd()).procedure, PrevWndProc());

    m->clock().sleep(3600 * 1000);
    forms::DoEvents();
    ASSERT_TRUE(frmSplash().isLoaded());
    ui().schedule(m->clock().elapsedMilliseconds() + 2000,
                  [this] { ui().postClick(frmSplash().picSplash.handle()); });
    forms::runUntilAllFormsUnloaded();
    EXPECT_FALSE(frmSplash().isLoaded());
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_TRUE(m->shell().starts().empty());
}

TEST_F(Splash, HoldSplashClosesWhenTheApplicationLosesActivation) {
    clientRun("/h");
    Main();
    ASSERT_TRUE(frmSplash().isLoaded());
    const platform::WindowHandle window = frmSplash().hWnd();
    const platform::ProcedureRef hook = ui().window(window).procedure;
    ASSERT_NE(hook, SimUi::kSystemProcedure);

    // Every other message goes on, as it came, to the window's own procedure, and the
    // splash stays.
    struct Row {
        const char* what;
        uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    const std::vector<Row> rows{
        {"the application comes back", platform::wm::kActivateApp, 1, 0x2A},
        {"the window is activated", platform::wm::kActivate, 1, 0x77},
        {"a message the splash has no use for", 0x000F, 3, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t before = ui().messages().size();
        (void)SplashWindowProc(window, row.message, row.wParam, row.lParam);
        EXPECT_EQ(std::vector<SimMessage>(ui().messages().begin() + before, ui().messages().end()),
                  (std::vector<SimMessage>{
                      {window, row.message, row.wParam, row.lParam, SimUi::kSystemProcedure}}));
        EXPECT_TRUE(frmSplash().isLoaded());
    }

    const size_t before = ui().messages().size();
    ui().deactivateApp();
    EXPECT_FALSE(frmSplash().isLoaded());
    EXPECT_FALSE(ui().exists(window));
    EXPECT_TRUE(platform::processState().loadedWindows.empty());
    const std::vector<SimMessage> seen(ui().messages().begin() + before, ui().messages().end());
    const SimMessage deactivation{window, platform::wm::kActivateApp, 0, 0, hook};
    const auto atHook = std::find(seen.begin(), seen.end(), deactivation);
    ASSERT_NE(atHook, seen.end());
    // After the hook saw it, the deactivation went on to the window's own procedure.
    SimMessage passedOn = deactivation;
    passedOn.procedure = SimUi::kSystemProcedure;
    EXPECT_NE(std::find(atHook, seen.end(), passedOn), seen.end());
    EXPECT_TRUE(destroyedWithItsOwnProcedure(window));
}

TEST_F(Splash, UnloadingTheHoldSplashGivesTheWindowItsOwnProcedureBack) {
    clientRun("/H");
    Main();
    ASSERT_TRUE(frmSplash().isLoaded());
    const platform::WindowHandle window = frmSplash().hWnd();
    ASSERT_NE(ui().window(window).procedure, SimUi::kSystemProcedure);
    ui().click(frmSplash().picSplash.handle());
    EXPECT_FALSE(frmSplash().isLoaded());
    EXPECT_TRUE(destroyedWithItsOwnProcedure(window));
}

}  // namespace
}  // namespace orv::launcher
