#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/run_state.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/resources.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/gdi.h"
#include "platform/sim/shell.h"
#include "platform/sim/system.h"
#include "platform/sim/ui.h"
#include "setup/frmSetup.h"
#include "support/failure_kinds.h"
#include "unit/setup/setup_world.h"

namespace orv::setup {
namespace {

using platform::PixelRect;
using platform::answer::kOk;

const std::string kWelcomeText =
    "This will install the Orvane 4 Client on your computer.\r\n\r\nIt is recommended that you "
    "close all other applications before continuing.\r\n\r\nClick Install to continue, or "
    "Cancel to exit Setup.";
const std::string kFinishText =
    "Setup has finished installing the Orvane 4 Client on your computer.\r\n\r\nThe application "
    "may be launched by selecting one of the installed icons (under the All Programs > Orvane "
    "menu or from your Desktop).\r\n\r\nClick Finish to exit the Setup Wizard or Run Orvane 4 "
    "to launch the application now.";
const std::string kFailureText =
    "Setup has failed to install the client application on your computer.\r\n\r\nClick Finish "
    "to exit the Setup Wizard.";

std::vector<uint8_t> resourceFile(const std::string& name) {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a page shows, read from the controls.
struct Page {
    bool banner;  // imgSetup
    bool panel;   // imgSetupComplete
    bool bar;     // boxProgress and boxProgressBG
    bool runVisible;
    bool runEnabled;
    std::string runCaption;
    bool cancelEnabled;
    std::string cancelCaption;
    std::string title;
    std::string description;
    friend bool operator==(const Page&, const Page&) = default;
};

void PrintTo(const Page& p, std::ostream* out) {
    *out << "{banner " << p.banner << ", panel " << p.panel << ", bar " << p.bar << ", run "
         << p.runVisible << p.runEnabled << " \"" << p.runCaption << "\", cancel "
         << p.cancelEnabled << " \"" << p.cancelCaption << "\", title \"" << p.title << "\"}";
}

// clang-format off
// banner, panel, bar, run visible, run enabled, run caption, cancel enabled, cancel
// caption, title, text.
const Page kWelcome{false, true, false, true, true, "Install", true, "Cancel",
                    "Welcome to the Orvane 4 Client Setup Wizard", kWelcomeText};
const Page kWorking{true, false, true, true, false, "Install", false, "Cancel",
                    "Welcome to the Orvane 4 Client Setup Wizard", kWelcomeText};
const Page kFinish{false, true, false, true, true, "Run Orvane 4", true, "Finish",
                   "Completed the Orvane 4 Client Setup Wizard", kFinishText};
const Page kFailure{false, true, false, false, false, "Install", true, "Finish",
                    "Failed to complete the Orvane 4 Client Setup Wizard", kFailureText};

// clang-format on
class SetupWindow : public ::testing::Test {
  protected:
    explicit SetupWindow(int32_t launchMode = launcher::mode::kSetup) : world(launchMode) {}

    FrmSetup& form() { return frmSetup(); }
    platform::sim::SimUi& ui() { return world.m->ui(); }
    platform::sim::SimDialogs& dialogs() { return world.m->dialogs(); }
    const platform::sim::SimControl& state(const forms::Control& control) {
        return ui().control(control.handle());
    }

    // The page as the controls show it, checked against what the platform was told.
    Page page() {
        FrmSetup& f = form();
        EXPECT_EQ(state(f.imgSetup).visible, f.imgSetup.Visible());
        EXPECT_EQ(state(f.cmdRun).text, f.cmdRun.Caption());
        EXPECT_EQ(state(f.cmdRun).enabled, f.cmdRun.Enabled());
        EXPECT_EQ(state(f.cmdCancel).enabled, f.cmdCancel.Enabled());
        EXPECT_EQ(state(f.lblDescriptionComplete).text, f.lblDescriptionComplete.Caption());
        EXPECT_EQ(f.boxProgress.Visible(), f.boxProgressBG.Visible());
        // Beneath the panel, but visible on every page.
        EXPECT_TRUE(f.lblTask.Visible());
        EXPECT_TRUE(f.lblProgress.Visible());
        return Page{f.imgSetup.Visible(),         f.imgSetupComplete.Visible(),
                    f.boxProgress.Visible(),      f.cmdRun.Visible(),
                    f.cmdRun.Enabled(),           f.cmdRun.Caption(),
                    f.cmdCancel.Enabled(),        f.cmdCancel.Caption(),
                    f.lblTitleComplete.Caption(), f.lblDescriptionComplete.Caption()};
    }
    void click(const forms::Control& control) { ui().click(control.handle()); }

    testing::SetupWorld world;
};

TEST_F(SetupWindow, WelcomePageAndDesign) {
    form().Show();
    EXPECT_EQ(page(), kWelcome);
    FrmSetup& f = form();
    const platform::sim::SimWindow& window = ui().window(f.hWnd());
    EXPECT_EQ(window.spec.caption, "Setup - Client Install");
    EXPECT_EQ(window.spec.client, (platform::PixelSize{498, 360}));
    EXPECT_EQ(window.spec.border, platform::BorderStyle::FixedDialog);
    EXPECT_EQ(window.spec.iconResource, "APPICON");
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(f.InstallFolder(), world.install.clientFolder());

    EXPECT_EQ(state(f.cmdRun).bounds, (PixelRect{239, 323, 117, 25}));
    EXPECT_EQ(state(f.cmdCancel).bounds, (PixelRect{367, 323, 117, 25}));
    EXPECT_EQ(state(f.lblTitle).container, f.imgSetup.handle());
    EXPECT_EQ(state(f.lblTitle).text, "Installing Client");
    EXPECT_TRUE(state(f.lblTitle).font.bold);
    EXPECT_EQ(state(f.lblDescription).text,
              "Please wait while Setup installs the client application on your computer.");
    EXPECT_EQ(state(f.lblTitleComplete).container, f.imgSetupComplete.handle());
    EXPECT_EQ(state(f.lblTitleComplete).font, (platform::FontSpec{"Tahoma", 12, true}));
    EXPECT_EQ(state(f.lblTitleComplete).foreColour, platform::syscolour::kWindowText);
    EXPECT_EQ(state(f.lblTask).text, "Installing client...");
    EXPECT_EQ(state(f.boxProgressBG).bounds, (PixelRect{0, 299, 500, 11}));
    EXPECT_EQ(state(f.boxProgressBG).borderColour, platform::rgb(186, 109, 16));
    EXPECT_EQ(state(f.boxProgress).fillColour, platform::rgb(230, 139, 44));
    // The fill lies on the band, empty.
    EXPECT_EQ(f.boxProgress.Left(), 0);
    EXPECT_EQ(f.boxProgress.Top(), 4485);
    EXPECT_EQ(f.boxProgress.Height(), 160);
    EXPECT_EQ(f.boxProgress.Width(), 0);
    EXPECT_EQ(f.Line1.X2(), 7560);
    // Nothing is made before Install is clicked.
    EXPECT_FALSE(world.install.exists(world.install.clientFolder()));
}

TEST_F(SetupWindow, PicturesAreShownAndFreedWithTheWindow) {
    for (const auto& picture : platform::res::kPictureResources) {
        world.m->gdi().registerBitmapResource(std::string(picture.name),
                                              resourceFile(std::string(picture.fileName)));
    }
    form().Show();
    EXPECT_TRUE(state(form().imgSetup).picture);
    EXPECT_TRUE(state(form().imgSetupComplete).picture);
    EXPECT_NE(state(form().imgSetup).picture, state(form().imgSetupComplete).picture);
    EXPECT_EQ(world.m->gdi().liveHandles(), 2);
    click(form().cmdCancel);
    EXPECT_EQ(world.m->gdi().liveHandles(), 0);
}

TEST_F(SetupWindow, InstallShowsTheWorkingPageThenTheFinishPage) {
    form().Show();
    std::vector<Page> seen;
    std::vector<int32_t> widths;
    // Looked at when the install next processes messages: at its second step and after
    // its copies.
    ui().schedule(100, [&] {
        seen.push_back(page());
        widths.push_back(form().boxProgress.Width());
    });
    ui().schedule(2400, [&] {
        seen.push_back(page());
        widths.push_back(form().boxProgress.Width());
    });
    click(form().cmdRun);
    EXPECT_EQ(seen, (std::vector<Page>{kWorking, kWorking}));
    EXPECT_EQ(widths, (std::vector<int32_t>{744, 6696}));
    EXPECT_EQ(page(), kFinish);
    EXPECT_EQ(form().lblProgress.Caption(), "Complete");
    EXPECT_TRUE(world.install.exists(world.client("Orvane.exe")));
}

TEST_F(SetupWindow, FailedInstallLeavesOnlyFinish) {
    world.m->files().deleteFile(world.access.programFile(), true);
    dialogs().expectBox("Microsoft Access Not Found", kOk);
    form().Show();
    click(form().cmdRun);
    EXPECT_EQ(page(), kFailure);
    EXPECT_EQ(state(form().cmdRun).visible, false);
    click(form().cmdCancel);
    EXPECT_FALSE(form().isLoaded());
    EXPECT_TRUE(ui().windows().empty());
}

TEST_F(SetupWindow, CancelOnTheWelcomePageEndsBeforeAnythingIsMade) {
    form().Show();
    click(form().cmdCancel);
    EXPECT_FALSE(form().isLoaded());
    EXPECT_FALSE(world.install.exists(world.install.clientFolder()));
    EXPECT_TRUE(world.m->shell().starts().empty());
}

TEST_F(SetupWindow, CloseBoxUnloadsExceptWhileInstalling) {
    form().Show();
    ui().schedule(700, [&] { ui().postClose(form().hWnd()); });
    ui().schedule(2200, [&] { ui().postClose(form().hWnd()); });
    click(form().cmdRun);
    ASSERT_TRUE(form().isLoaded());
    EXPECT_EQ(page(), kFinish);
    ui().pressClose(form().hWnd());
    EXPECT_FALSE(form().isLoaded());
}

TEST_F(SetupWindow, RunStartsTheInstalledClientFromItsFolderAndEnds) {
    form().Show();
    click(form().cmdRun);
    ASSERT_EQ(page(), kFinish);
    click(form().cmdRun);
    EXPECT_FALSE(form().isLoaded());
    const auto& starts = world.m->shell().starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].verb, "Open");
    EXPECT_EQ(starts[0].file, world.client("Orvane.exe"));
    EXPECT_EQ(starts[0].parameters, "");
    EXPECT_EQ(starts[0].showCommand, platform::sw::kShow);
}

TEST_F(SetupWindow, RunReadsTheProgramNameBesideTheRunningProgram) {
    form().Show();
    click(form().cmdRun);
    // The client copy names another program; the copy beside the setup program counts.
    world.install.setSetting(world.install.clientSettings(), "Client", "FEApplication",
                             "Other.exe");
    click(form().cmdRun);
    EXPECT_EQ(world.m->shell().starts().at(0).file, world.client("Orvane.exe"));
}

TEST_F(SetupWindow, RunThatTheShellRefusesIsToldAndTheWindowGoesAllTheSame) {
    form().Show();
    click(form().cmdRun);
    world.m->shell().failNextStart(2);
    dialogs().expectBox("File Open Error", kOk);
    click(form().cmdRun);
    EXPECT_FALSE(form().isLoaded());
    EXPECT_EQ(dialogs().pendingBoxes(), 0u);
}

TEST_F(SetupWindow, FailureOfAnyKindInTheLoadIsToldAndUnloadsTheWindow) {
    for (const testsupport::FailureKind& kind : testsupport::failureKinds()) {
        SCOPED_TRACE(kind.what);
        testing::SetupWorld w;
        // The load cannot lay the progress bar onto its band.
        w.m->ui().failNextChange(platform::sim::ControlKind::Shape, kind.failure);
        w.m->dialogs().expectBox("Setup Error", kOk);
        frmSetup().Show();

        ASSERT_EQ(w.m->dialogs().boxes().size(), 1u);
        EXPECT_EQ(w.m->dialogs().boxes()[0].text, kind.told);
        EXPECT_EQ(w.m->dialogs().boxes()[0].style, testing::kCriticalStyle);
        EXPECT_FALSE(frmSetup().isLoaded());
        EXPECT_TRUE(w.m->ui().windows().empty());
        EXPECT_TRUE(platform::processState().loadedWindows.empty());
    }
}

TEST_F(SetupWindow, TestScriptFailureInTheLoadReachesTheTestUntold) {
    struct Row {
        const char* what;
        int32_t launchMode;
        std::function<void(testing::SetupWorld&)> breakIt;
        std::vector<std::string> boxes;  // the titles of the boxes shown on the way
    };
    const std::vector<Row> rows{
        {"a box the test did not script, in the install the load runs",
         launcher::mode::kSetupInstallNow,
         [](testing::SetupWorld& w) {
             w.install.setSetting(w.install.serverSettings(), "Server", "Upgrade", "INPROGRESS");
         },
         {"Validation Warning"}},
        {"the window layer misused",
         launcher::mode::kSetup,
         [](testing::SetupWorld& w) {
             w.m->ui().failNextChange(platform::sim::ControlKind::Shape,
                                      testsupport::windowLayerMisuse());
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing::SetupWorld w(row.launchMode);
        row.breakIt(w);
        EXPECT_THROW(frmSetup().Show(), std::logic_error);
        EXPECT_EQ(w.boxTitles(), row.boxes);
    }
}

TEST_F(SetupWindow, ProgressFillsTheBandLessFourPixels) {
    form().Show();
    struct Row {
        int32_t percent;
        int32_t width;
        int32_t pixels;  // what the window was told, at 15 twips to the pixel
    };
    for (const Row& row : std::vector<Row>{{-5, 0, 0},
                                           {5, 372, 25},
                                           {50, 3720, 248},
                                           {100, 7440, 496},
                                           {250, 7440, 496},
                                           {0, 0, 0},
                                           {33, 2455, 164}}) {
        SCOPED_TRACE(row.percent);
        form().SetProgress(row.percent);
        EXPECT_EQ(form().boxProgress.Width(), row.width);
        EXPECT_EQ(state(form().boxProgress).bounds.width, row.pixels);
    }
    form().SetProgress(40);
    const int changes = state(form().boxProgress).changes;
    form().SetProgress(40);
    EXPECT_EQ(state(form().boxProgress).changes, changes);
}

class SetupWindowInstallNow : public SetupWindow {
  protected:
    SetupWindowInstallNow() : SetupWindow(launcher::mode::kSetupInstallNow) {}
};

TEST_F(SetupWindowInstallNow, ShowInstallsAtOnceAndWaitsOnTheFinishPage) {
    bool visibleWhileWorking = false;
    ui().schedule(100, [&] { visibleWhileWorking = ui().window(form().hWnd()).visible; });
    form().Show();
    EXPECT_TRUE(visibleWhileWorking);
    EXPECT_EQ(page(), kFinish);
    EXPECT_TRUE(world.install.exists(world.client("Settings.ini")));
    EXPECT_EQ(world.installedClients(), "PC7 PC8 PC1");
}

TEST_F(SetupWindowInstallNow, FailedChecksShowTheFailurePage) {
    world.install.setSetting(world.install.serverSettings(), "Server", "Upgrade", "INPROGRESS");
    dialogs().expectBox("Validation Warning", kOk);
    form().Show();
    EXPECT_EQ(page(), kFailure);
}

TEST_F(SetupWindowInstallNow, RefusedCopyShowsTheFailurePageWithNothingHalfWritten) {
    world.m->files().failNext(platform::sim::FileOp::Copy, world.server("Orvane.accdb"),
                              RuntimeError(err::kDiskFull));
    dialogs().expectBox("Setup Error", kOk);
    form().Show();
    EXPECT_EQ(page(), kFailure);
    EXPECT_EQ(dialogs().boxes().back().text, "Disk full");
    EXPECT_FALSE(world.install.exists(world.client("Orvane.accdb")));
    EXPECT_FALSE(world.install.exists(world.client("~Orvane.accdb.tmp")));
    EXPECT_FALSE(world.install.exists(world.client("Settings.ini")));
    EXPECT_EQ(world.installedClients(), "PC7 PC8");
    click(form().cmdCancel);
    EXPECT_FALSE(form().isLoaded());
}

TEST_F(SetupWindowInstallNow, UnreadableListOfClientsShowsOneBoxAndTheFailurePage) {
    const std::string serverSettings = world.install.serverSettings();
    const std::string before = world.install.read(serverSettings);
    // From the pause before the copies on, after the checks have read the server's copy,
    // that copy cannot be read.
    ui().schedule(2000, [&] {
        world.m->files().failAlways(platform::sim::FileOp::Read, serverSettings,
                                    RuntimeError(err::kPermissionDenied));
    });
    dialogs().expectBox("Setup Error", kOk);
    form().Show();
    EXPECT_EQ(page(), kFailure);
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(dialogs().boxes().back().text,
              "Setup was unable to read the list of installed clients in the server's settings "
              "file 'S:\\Apps\\Orvane\\Settings.ini', so this computer cannot be registered. "
              "The list has been left as it was.\r\n\r\nPlease make sure that you have "
              "permission to read this file, then run Setup again.");
    EXPECT_EQ(dialogs().boxes().back().style, testing::kCriticalStyle);
    world.m->files().clearFailures();
    EXPECT_EQ(world.install.read(serverSettings), before);
    click(form().cmdCancel);
    EXPECT_FALSE(form().isLoaded());
}

}  // namespace
}  // namespace orv::setup
