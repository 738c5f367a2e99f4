// The setup wizard's window on the real window backend: its welcome page is made, the
// progress bar moves, and the window goes again. Nothing is installed.
#include <gtest/gtest.h>

#include <memory>

#include "contract/backend.h"
#include "launcher/run_state.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/shell.h"
#include "setup/frmSetup.h"

namespace orv::setup {
namespace {

TEST(Win32SetupWindow, WelcomePageStandsAndTheWindowUnloads) {
    const std::unique_ptr<contract::Backend> backend = contract::makeBackend();
    launcher::resetRunState();
    launcher::LaunchMode = launcher::mode::kSetup;
    FrmSetup& form = frmSetup();
    form.Show();
    ASSERT_TRUE(form.isLoaded());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Caption(), "Setup - Client Install");
    EXPECT_EQ(form.cmdRun.Caption(), "Install");
    EXPECT_EQ(form.cmdCancel.Caption(), "Cancel");
    EXPECT_TRUE(form.imgSetupComplete.Visible());
    EXPECT_FALSE(form.imgSetup.Visible());
    EXPECT_EQ(form.lblTitleComplete.Caption(), "Welcome to the Orvane 4 Client Setup Wizard");
    EXPECT_EQ(
        form.InstallFolder(),
        platform::shell().specialFolder(platform::csidl::kAppData).value_or("?") + "\\Orvane");

    form.SetProgress(50);
    EXPECT_GT(form.boxProgress.Width(), 0);
    EXPECT_LT(form.boxProgress.Width(), form.boxProgressBG.Width());
    form.Unload();
    EXPECT_FALSE(form.isLoaded());
    launcher::resetRunState();
}

}  // namespace
}  // namespace orv::setup
