#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "compact/frmCompact.h"
#include "forms/runtime.h"
#include "launcher/frmSplash.h"
#include "launcher/modMain.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "platform/sim/ui.h"
#include "setup/frmSetup.h"
#include "support/failure_kinds.h"
#include "unit/launcher/launch_world.h"

namespace orv::launcher {
namespace {

using platform::answer::kOk;
using Names = std::vector<std::string>;

const std::string kTrustedLocations =
    "Software\\Microsoft\\Office\\16.0\\Access\\Security\\Trusted Locations";

class StartUp : public ::testing::Test, protected testsupport::LaunchWorld {
  protected:
    const Names& loaded() { return platform::processState().loadedWindows; }
    bool trustedLocationsChecked() {
        return m->registry().hasKey(platform::kHkeyCurrentUser, kTrustedLocations);
    }
    // The program runs from the server folder under its setup name.
    void setupRun(const std::string& arguments, const std::string& name = "Pendrel 4") {
        install.layOutServer();
        install.runFromServerFolder(name);
        m->system().setCommandLineArguments(arguments);
    }
};

TEST(LaunchSwitch, FirstTwoCharactersUpperCased) {
    EXPECT_EQ(LaunchSwitch(""), "");
    EXPECT_EQ(LaunchSwitch("/c"), "/C");
    EXPECT_EQ(LaunchSwitch("/Compact now"), "/C");
    EXPECT_EQ(LaunchSwitch("  /h"), "/H");
    EXPECT_EQ(LaunchSwitch("x"), "X");
    EXPECT_EQ(LaunchSwitch("   "), "");
    EXPECT_TRUE(IsSetupName("Pendrel 4"));
    EXPECT_TRUE(IsSetupName("pendrel 4 beta"));
    EXPECT_TRUE(IsSetupName("PENDREL"));
    EXPECT_FALSE(IsSetupName("My Pendrel"));
    EXPECT_FALSE(IsSetupName("Pendre"));
    EXPECT_FALSE(IsSetupName("Orvane"));
}

TEST(StartUpRoles, NameAndSwitchChooseTheRunModeAndTheWindow) {
    struct Row {
        const char* name;
        const char* arguments;
        int32_t mode;
        Names windows;
    };
    const std::vector<Row> rows{
        {"Pendrel 4", "", mode::kSetup, {"frmSetup"}},
        {"Pendrel 4", "/R", mode::kSetupInstallNow, {"frmSetup"}},
        {"Pendrel 4", "/run", mode::kSetupInstallNow, {"frmSetup"}},
        {"pendrel 4 beta", "", mode::kSetup, {"frmSetup"}},
        {"Pendrel 4", "/H", mode::kSetup, {"frmSetup"}},
        {"Pendrel 4", "/X", mode::kSetup, {"frmSetup"}},
        {"Pendrel 4", "/C", mode::kCompact, {"frmCompact"}},
        {"Pendrel 4", "/Compact", mode::kCompact, {"frmCompact"}},
        {"Orvane", "/cx", mode::kCompact, {"frmCompact"}},
        {"Orvane", "", mode::kNormalLaunch, {"frmSplash"}},
        {"Orvane", "/H", mode::kHoldSplash, {"frmSplash"}},
        {"Orvane", "/hold", mode::kHoldSplash, {"frmSplash"}},
        {"Orvane", "/I", mode::kNormalLaunch, {"frmSplash"}},
        {"Orvane", "/R", mode::kNormalLaunch, {"frmSplash"}},
        {"My Pendrel", "", mode::kNormalLaunch, {"frmSplash"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.arguments);
        testsupport::LaunchWorld w;
        w.install.layOutServer();
        w.install.layOutClient();
        if (IsSetupName(row.name)) {
            w.install.runFromServerFolder(row.name);
        } else {
            w.m->system().setProgram(w.install.clientFolder(), row.name);
        }
        w.m->system().setCommandLineArguments(row.arguments);
        Main();
        EXPECT_EQ(LaunchMode, row.mode);
        EXPECT_EQ(platform::processState().loadedWindows, row.windows);
        EXPECT_TRUE(w.m->dialogs().boxes().empty());
        // Only a normal launch starts Microsoft Access.
        EXPECT_EQ(w.m->shell().starts().size(), row.mode == mode::kNormalLaunch ? 1u : 0u);
    }
}

TEST_F(StartUp, FailedValidationEndsBeforeTheSwitchIsRead) {
    for (const char* arguments : {"", "/C", "/I"}) {
        SCOPED_TRACE(arguments);
        testsupport::LaunchWorld w;
        w.install.layOutServer();
        w.install.runFromServerFolder();
        w.install.setSetting(w.install.serverSettings(), "Server", "Upgrade", "INPROGRESS");
        w.m->system().setCommandLineArguments(arguments);
        w.m->dialogs().expectBox("", kOk);
        Main();
        EXPECT_EQ(w.m->dialogs().boxes().size(), 1u);
        EXPECT_EQ(LaunchMode, mode::kNone);
        EXPECT_TRUE(platform::processState().loadedWindows.empty());
        EXPECT_FALSE(w.m->registry().hasKey(platform::kHkeyCurrentUser, kTrustedLocations));
        EXPECT_TRUE(w.m->shell().starts().empty());
    }
}

TEST_F(StartUp, CompactRunsBothChecksEvenWhenTheFirstFails) {
    clientRun("/C");
    m->files().denyWrites(install.serverFolder());
    m->dialogs().expectBox("Insufficient Permissions", kOk);
    Main();
    EXPECT_EQ(boxTitles(), (Names{"Insufficient Permissions"}));
    EXPECT_TRUE(trustedLocationsChecked());
    EXPECT_EQ(LaunchMode, mode::kNone);
    EXPECT_TRUE(loaded().empty());
}

TEST_F(StartUp, CompactWithBothChecksFailingShowsBothMessagesAndNoWindow) {
    clientRun("/c");
    m->files().denyWrites(install.serverFolder());
    m->registry().denyWrites(platform::kHkeyCurrentUser, "Software\\Microsoft\\Office");
    m->dialogs().expectBox("Insufficient Permissions", kOk);
    m->dialogs().expectBox("Trusted Locations Denied", kOk);
    Main();
    EXPECT_EQ(boxTitles(), (Names{"Insufficient Permissions", "Trusted Locations Denied"}));
    EXPECT_EQ(LaunchMode, mode::kNone);
    EXPECT_TRUE(loaded().empty());
    forms::runUntilAllFormsUnloaded();  // ends at once
}

TEST_F(StartUp, ConfigureRunStartsAccessMinimisedAndShowsNoWindow) {
    struct Row {
        const char* what;
        std::string serverFolder;
        std::string workgroupIn;  // empty: no "zyvdata.mdb"
        std::string parameters;
    };
    const std::vector<Row> rows{
        {"without the workgroup", "S:\\Apps\\Orvane", "",
         "/runtime \"S:\\Apps\\Orvane\\Orvane.accdb\" /cmd configuredatabase"},
        {"with the workgroup", "S:\\Apps\\Orvane", "S:\\Apps\\Orvane",
         "/runtime /user administrator /pwd vumpaz /wrkgrp \"S:\\Apps\\Orvane\\zyv.mdw\" "
         "\"S:\\Apps\\Orvane\\Orvane.accdb\" /cmd configuredatabase"},
        {"an upgrade folder's workgroup lies above it", "S:\\Apps\\Orvane\\Upgrade",
         "S:\\Apps\\Orvane",
         "/runtime /user administrator /pwd vumpaz /wrkgrp \"S:\\Apps\\Orvane\\zyv.mdw\" "
         "\"S:\\Apps\\Orvane\\Upgrade\\Orvane.accdb\" /cmd configuredatabase"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::LaunchWorld w;
        w.install.setServerFolder(row.serverFolder);
        w.install.layOutServer();
        if (!row.workgroupIn.empty()) {
            w.install.writeFile(row.workgroupIn + "\\zyvdata.mdb", "workgroup data");
        }
        w.install.runFromServerFolder();
        w.m->system().setCommandLineArguments("/i");
        Main();
        EXPECT_TRUE(w.m->dialogs().boxes().empty());
        EXPECT_EQ(LaunchMode, mode::kNone);
        EXPECT_TRUE(platform::processState().loadedWindows.empty());
        ASSERT_EQ(w.m->shell().starts().size(), 1u);
        EXPECT_EQ(w.m->shell().starts()[0].file,
                  std::string(testsupport::kAccessFolder) + "\\MSACCESS.EXE");
        EXPECT_EQ(w.m->shell().starts()[0].parameters, row.parameters);
        EXPECT_EQ(w.m->shell().starts()[0].showCommand, platform::sw::kShowMinimized);
        forms::runUntilAllFormsUnloaded();  // nothing to wait for: Access runs on
    }
}

TEST_F(StartUp, ConfigureRunWithAFailedCheckStartsNothing) {
    setupRun("/I");
    m->files().denyWrites(install.serverFolder());
    m->dialogs().expectBox("Insufficient Permissions", kOk);
    Main();
    EXPECT_EQ(boxTitles(), (Names{"Insufficient Permissions"}));
    EXPECT_TRUE(trustedLocationsChecked());
    EXPECT_TRUE(m->shell().starts().empty());
}

TEST_F(StartUp, ConfigureRunWithoutAccessEndsSilently) {
    setupRun("/I");
    ASSERT_TRUE(
        m->registry().deleteKey(platform::kHkeyLocalMachine, "Software\\Microsoft\\Office"));
    Main();
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_TRUE(m->shell().starts().empty());
    EXPECT_TRUE(loaded().empty());
}

TEST_F(StartUp, ErrorWhileShowingAWindowUnloadsEveryWindowAndSaysFatalError) {
    clientRun();
    // A window of the program that is up when the error comes.
    setup::frmSetup().Show();
    m->ui().failNextWindowCreation(
        RuntimeError(err::kOutOfMemory, "Not enough memory to create the window."));
    m->dialogs().expectBox("Fatal Error", kOk);
    Main();
    ASSERT_EQ(m->dialogs().boxes().size(), 1u);
    EXPECT_EQ(m->dialogs().boxes()[0].text, "Not enough memory to create the window.");
    EXPECT_EQ(m->dialogs().boxes()[0].style, 4112u);
    EXPECT_FALSE(setup::frmSetup().isLoaded());
    EXPECT_FALSE(frmSplash().isLoaded());
    EXPECT_TRUE(loaded().empty());
    EXPECT_TRUE(m->shell().starts().empty());
    forms::runUntilAllFormsUnloaded();
}

TEST(StartUpFailure, FailureOfAnyKindWhileShowingAWindowUnloadsEveryWindowAndIsTold) {
    for (const testsupport::FailureKind& kind : testsupport::failureKinds()) {
        SCOPED_TRACE(kind.what);
        testsupport::LaunchWorld w;
        w.clientRun();
        setup::frmSetup().Show();
        w.m->ui().failNextWindowCreation(kind.failure);
        w.m->dialogs().expectBox("Fatal Error", kOk);
        Main();
        ASSERT_EQ(w.m->dialogs().boxes().size(), 1u);
        EXPECT_EQ(w.m->dialogs().boxes()[0].text, kind.told);
        EXPECT_EQ(w.m->dialogs().boxes()[0].style, 4112u);
        EXPECT_TRUE(platform::processState().loadedWindows.empty());
        EXPECT_TRUE(w.m->shell().starts().empty());
        EXPECT_NO_THROW(forms::runUntilAllFormsUnloaded());
    }
}

TEST(StartUpFailure, TestScriptFailureWhileShowingAWindowReachesTheTestUntold) {
    testsupport::LaunchWorld w;
    w.clientRun();
    w.m->ui().failNextWindowCreation(testsupport::windowLayerMisuse());
    EXPECT_THROW(Main(), std::logic_error);
    EXPECT_TRUE(w.m->dialogs().boxes().empty());
}

// ---- Bad input: the splash picture ----

TEST_F(StartUp, SplashPictureThatCannotBeReadLeavesARectangularSplash) {
    struct Row {
        const char* what;
        std::optional<std::vector<uint8_t>> file;  // no value: no picture at all
    };
    const std::vector<Row> rows{
        {"missing", std::nullopt},
        {"not a bitmap", std::vector<uint8_t>{'B', 'M', 0, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine bare;
        testsupport::InstallFixture bareInstall(bare.machine());
        platform::sim::AccessStandIn bareAccess(bare.machine(), testsupport::kAccessFolder, 16);
        if (row.file) {
            bare->gdi().registerBitmapResource("SPLASH", *row.file);
        }
        bareInstall.layOutServer();
        bareInstall.layOutClient();
        bareInstall.runFromClientFolder();
        Main();
        EXPECT_TRUE(bare->dialogs().boxes().empty());
        ASSERT_TRUE(frmSplash().isLoaded());
        EXPECT_FALSE(frmSplash().picSplash.Picture());
        EXPECT_EQ(bare->gdi().windowRegion(frmSplash().hWnd()), std::nullopt);
        EXPECT_EQ(bare->shell().starts().size(), 1u);
        forms::runUntilAllFormsUnloaded();
        EXPECT_EQ(bare->gdi().liveHandles(), 0);
    }
}

TEST_F(StartUp, SplashPictureOfAnotherDepthStillGivesTheShape) {
    // An 8-bit picture with magenta corners: the shape is cut from it all the same.
    m->gdi().registerBitmapResource(
        "SPLASH", test::bmpFile({"mwwm", "wwww", "mwww"}, {8, false, false, true}));
    clientRun("/H");
    Main();
    ASSERT_TRUE(frmSplash().isLoaded());
    const auto shape = m->gdi().windowRegion(frmSplash().hWnd());
    ASSERT_TRUE(shape.has_value());
    EXPECT_FALSE(shape->contains(0, 0));
    EXPECT_TRUE(shape->contains(1, 0));
    EXPECT_FALSE(shape->contains(3, 0));
    EXPECT_FALSE(shape->contains(0, 2));
    EXPECT_TRUE(shape->contains(3, 2));
    EXPECT_TRUE(m->gdi().faults().empty());
    m->ui().click(frmSplash().picSplash.handle());
    EXPECT_FALSE(frmSplash().isLoaded());
    EXPECT_EQ(m->gdi().liveHandles(), 0);
}

}  // namespace
}  // namespace orv::launcher
