#include "launcher/frmSplash.h"

#include "forms/failure.h"
#include "forms/instances.h"
#include "launcher/access_command_lines.h"
#include "launcher/access_detection.h"
#include "launcher/compact_schedule.h"
#include "launcher/database_lock.h"
#include "launcher/front_end_refresh.h"
#include "launcher/message_boxes.h"
#include "launcher/run_state.h"
#include "launcher/settings_keys.h"
#include "launcher/splash_hook.h"
#include "launcher/trusted_locations.h"
#include "launcher/validate_application.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/resources.h"
#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

constexpr std::string_view kFatalErrorTitle = "Fatal Error";

// 439 x 248 pixels.
constexpr int32_t kSplashWidthTwips = 6585;
constexpr int32_t kSplashHeightTwips = 3720;

forms::FormDesign splashDesign() {
    forms::FormDesign design;
    design.caption = "Launching";
    design.borderStyle = platform::BorderStyle::None;
    design.scaleWidth = kSplashWidthTwips;
    design.scaleHeight = kSplashHeightTwips;
    design.centred = true;
    design.iconResource = std::string(platform::res::kAppIcon);
    design.backColour = platform::syscolour::kWindow;
    design.font = platform::FontSpec{"Verdana", 8.25, false};
    return design;
}

}  // namespace

FrmSplash::FrmSplash()
    : Form("frmSplash", splashDesign()),
      picSplash(*this, "picSplash",
                {.bounds = {0, 0, kSplashWidthTwips, kSplashHeightTwips},
                 .backColour = platform::syscolour::kWindow},
                [this] { picSplash_Click(); }),
      tmrShutdown(*this, "tmrShutdown", 0, [this] { tmrShutdown_Timer(); }) {}

void FrmSplash::Form_Load() {
    // A picture that is missing or cannot be read leaves the window its back colour.
    picture_.reset(platform::gdi().loadBitmapResource(platform::res::kSplash));
    setPicture(picture_.get());
    picSplash.setPicture(picture_.get());
}

void FrmSplash::Form_Activate() {
    try {
        if (activated_) {
            return;
        }
        activated_ = true;
        if (LaunchMode == mode::kHoldSplash) {
            HookSplashWindow();
        } else if (LaunchMode == mode::kNormalLaunch) {
            launch();
        }
    } catch (...) {
        showCriticalBox(forms::caughtFailure().description, kFatalErrorTitle);
        Unload();
    }
}

void FrmSplash::launch() {
    if (!ValidateMSAccessRuntime() || !ValidateMSAccessSettings() || !ValidateFolderPermissions() ||
        !ValidateApplication()) {
        Unload();
        return;
    }
    const FrontEndPaths paths = frontEndPaths();
    const bool offline = isYes(winGetINISetting(clientSettingsFile(), ini::kClient, ini::kOffline));
    const bool frontEndOpen = IsDatabaseInUse(paths.localFrontEnd);
    const bool separateServer = ClientFolder != ServerFolder;
    if (!offline && !frontEndOpen && separateServer) {
        refreshFrontEndIfCompacted(paths);
    }
    const AccessCommand command = !offline && !separateServer
                                      ? OpenServerFrontEndReadOnly(paths.serverFrontEnd)
                                      : OpenLocalFrontEnd(paths.localFrontEnd);
    // A refused start has been told by the shell service; the splash still closes.
    (void)StartMSAccess(command);
    tmrShutdown.setInterval(kShutdownDelayMs);
}

void FrmSplash::tmrShutdown_Timer() {
    Unload();
}

void FrmSplash::picSplash_Click() {
    if (LaunchMode == mode::kHoldSplash) {
        Unload();
    }
}

void FrmSplash::Form_Unload(bool& /*cancel*/) {
    // The window lets go of the picture before it is deleted.
    setPicture(platform::BitmapHandle{});
    picSplash.setPicture(platform::BitmapHandle{});
    picture_.reset();
    if (PrevWndProc()) {
        UnhookSplashWindow();
    }
}

bool FrmSplash::IsCompactScheduled() {
    try {
        return compactScheduled();
    } catch (...) {
        showCriticalBox(forms::caughtFailure().description, kFatalErrorTitle);
        return false;
    }
}

FrmSplash& frmSplash() {
    return forms::formInstance<FrmSplash>();
}

}  // namespace orv::launcher
