// The setup wizard's own texts: captions, page texts and the messages of the client
// installation and of the shortcuts.
#pragma once

#include <string>
#include <string_view>

namespace orv::setup {

namespace text {

// ---- The window -------------------------------------------------------------------------
inline constexpr std::string_view kWindowCaption = "Setup - Client Install";
inline constexpr std::string_view kInstall = "Install";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kFinish = "Finish";
inline constexpr std::string_view kInstallingTitle = "Installing Client";
inline constexpr std::string_view kInstallingDescription =
    "Please wait while Setup installs the client application on your computer.";
inline constexpr std::string_view kInstallingTask = "Installing client...";
// "Run Orvane 4".
std::string runCaption();
std::string welcomeTitle();
std::string welcomeDescription();
std::string finishTitle();
std::string finishDescription();
std::string failureTitle();
std::string failureDescription();

// ---- Titles of the boxes ----------------------------------------------------------------
inline constexpr std::string_view kSetupError = "Setup Error";

// ---- The steps of the installation ------------------------------------------------------
inline constexpr std::string_view kCheckingAccess =
    "Checking for valid Microsoft Access installation";
inline constexpr std::string_view kCheckingTrust =
    "Checking Microsoft Access security/trust settings";
inline constexpr std::string_view kCheckingPermissions =
    "Checking for required permissions on application folders";
inline constexpr std::string_view kCheckingFiles = "Checking for required application files";
inline constexpr std::string_view kCopying = "Copying application files to your computer";
inline constexpr std::string_view kAddingShortcuts =
    "Adding application shortcuts to your Start Menu and Desktop";
inline constexpr std::string_view kComplete = "Complete";

// ---- Messages of the installation -------------------------------------------------------
std::string frontEndInUse();
// A special folder that Windows could not give ("application data", "Start Menu
// programs", "Desktop").
std::string specialFolderMissing(std::string_view folderName);
// A file name that the settings file leaves empty or that cannot be installed.
std::string settingNamesNoFile(std::string_view settingsFile, std::string_view key,
                               std::string_view fileKind);
std::string offlineNotKept(std::string_view clientSettingsFile);
std::string computerNameMissing();
std::string clientNotRegistered(std::string_view computerName, std::string_view serverSettingsFile);
std::string installedClientsUnreadable(std::string_view serverSettingsFile);

// ---- Messages of the shortcuts ----------------------------------------------------------
std::string shortcutTypeRefused(std::string_view extension);
inline constexpr std::string_view kReplaceShortcut =
    "Do you want to replace the existing shortcut with the same name?";
std::string shortcutPointsAtItself(std::string_view shortcutName);

}  // namespace text

}  // namespace orv::setup
