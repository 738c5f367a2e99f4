#include "launcher/start_up.h"

#include "compact/frmCompact.h"
#include "forms/failure.h"
#include "launcher/access_command_lines.h"
#include "launcher/access_detection.h"
#include "launcher/frmSplash.h"
#include "launcher/message_boxes.h"
#include "launcher/run_state.h"
#include "launcher/settings_keys.h"
#include "launcher/splash_shape.h"
#include "launcher/trusted_locations.h"
#include "launcher/validate_application.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/system.h"
#include "services/modZYVAPI.h"
#include "setup/frmSetup.h"

namespace orv::launcher {

namespace {

constexpr std::string_view kSetupNamePrefix = "PENDREL";
constexpr std::string_view kCompactSwitch = "/C";
constexpr std::string_view kConfigureSwitch = "/I";
constexpr std::string_view kInstallNowSwitch = "/R";
constexpr std::string_view kHoldSwitch = "/H";

// Both checks run, the folder permissions first, each showing its own message.
bool environmentChecksPass() {
    const bool foldersWritable = ValidateFolderPermissions();
    const bool accessTrusts = ValidateMSAccessSettings();
    return foldersWritable && accessTrusts;
}

void configureDatabase() {
    if (!environmentChecksPass()) {
        return;
    }
    const OptText frontEnd = winGetINISetting(serverSettingsFile(), ini::kClient, ini::kFEDatabase);
    // Its result is not needed: a refused start has been told by the shell service.
    (void)StartMSAccess(ConfigureDatabase(ServerFolder, frontEnd));
}

void start() {
    if (!ValidateApplication()) {
        return;
    }
    platform::System& system = platform::system();
    const std::string launchSwitch = LaunchSwitch(system.commandLineArguments());
    if (launchSwitch == kCompactSwitch) {
        if (environmentChecksPass()) {
            LaunchMode = mode::kCompact;
            compact::frmCompact().Show();
        }
        return;
    }
    if (IsSetupName(system.programBaseName())) {
        if (launchSwitch == kConfigureSwitch) {
            configureDatabase();
            return;
        }
        LaunchMode = launchSwitch == kInstallNowSwitch ? mode::kSetupInstallNow : mode::kSetup;
        setup::frmSetup().Show();
        return;
    }
    LaunchMode = launchSwitch == kHoldSwitch ? mode::kHoldSplash : mode::kNormalLaunch;
    frmSplash().Show();
    ShapeSplash();
}

void unloadIfLoaded(forms::Form& form) {
    if (form.isLoaded()) {
        form.Unload();
    }
}

}  // namespace

std::string LaunchSwitch(std::string_view argumentText) {
    const size_t start = argumentText.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::string();
    }
    return upperCased(argumentText.substr(start, 2));
}

bool IsSetupName(std::string_view programBaseName) {
    return upperCased(programBaseName).starts_with(kSetupNamePrefix);
}

void Main() {
    try {
        start();
    } catch (...) {
        const forms::FailureReport failure = forms::caughtFailure();
        unloadIfLoaded(compact::frmCompact());
        unloadIfLoaded(frmSplash());
        unloadIfLoaded(setup::frmSetup());
        showCriticalBox(failure.description, "Fatal Error");
    }
}

}  // namespace orv::launcher
