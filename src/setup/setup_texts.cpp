#include "setup/setup_texts.h"

#include <initializer_list>

#include "launcher/product.h"

namespace orv::setup::text {

namespace {

constexpr std::string_view kBreak = "\r\n\r\n";

std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

using launcher::kProductFolderName;
using launcher::kProductTitle;

}  // namespace

std::string runCaption() {
    return joined({"Run ", kProductTitle});
}

std::string welcomeTitle() {
    return joined({"Welcome to the ", kProductTitle, " Client Setup Wizard"});
}

std::string welcomeDescription() {
    return joined({"This will install the ", kProductTitle, " Client on your computer.", kBreak,
                   "It is recommended that you close all other applications before continuing.",
                   kBreak, "Click Install to continue, or Cancel to exit Setup."});
}

std::string finishTitle() {
    return joined({"Completed the ", kProductTitle, " Client Setup Wizard"});
}

std::string finishDescription() {
    return joined({"Setup has finished installing the ", kProductTitle, " Client on your computer.",
                   kBreak,
                   "The application may be launched by selecting one of the installed icons "
                   "(under the All Programs > ",
                   kProductFolderName, " menu or from your Desktop).", kBreak,
                   "Click Finish to exit the Setup Wizard or Run ", kProductTitle,
                   " to launch the application now."});
}

std::string failureTitle() {
    return joined({"Failed to complete the ", kProductTitle, " Client Setup Wizard"});
}

std::string failureDescription() {
    return joined({"Setup has failed to install the client application on your computer.", kBreak,
                   "Click Finish to exit the Setup Wizard."});
}

std::string frontEndInUse() {
    return joined({"Setup has detected that ", kProductTitle, " may still be open.", kBreak,
                   "Please close the application before continuing with the install."});
}

std::string specialFolderMissing(std::string_view folderName) {
    return joined({"Setup was unable to locate your ", folderName,
                   " folder, so the client application cannot be installed.", kBreak,
                   "Please make sure that your Windows user profile is complete, then run "
                   "Setup again."});
}

std::string settingNamesNoFile(std::string_view settingsFile, std::string_view key,
                               std::string_view fileKind) {
    return joined({"The settings file '", settingsFile, "' does not name a valid ", fileKind,
                   " ([Client] ", key, "), so the client application cannot be installed.", kBreak,
                   "Please restore a valid copy of the Settings.ini file from your backup."});
}

std::string offlineNotKept(std::string_view clientSettingsFile) {
    return joined(
        {"Setup was unable to keep the Offline setting of your client in its settings "
         "file '",
         clientSettingsFile, "'. The client's settings have been left as they were.", kBreak,
         "Please make sure that you have permission to change this file, then run "
         "Setup again."});
}

std::string computerNameMissing() {
    return joined(
        {"Setup was unable to find the name of this computer, so the computer cannot "
         "be registered in the server's list of installed clients.",
         kBreak, "Please check the computer's name in Windows, then run Setup again."});
}

std::string clientNotRegistered(std::string_view computerName,
                                std::string_view serverSettingsFile) {
    return joined({"Setup was unable to register this computer (", computerName,
                   ") in the list of installed clients of the server's settings file '",
                   serverSettingsFile,
                   "'. Without it the client would ask for an upgrade at "
                   "every start.",
                   kBreak,
                   "Please make sure that you have permission to change this file, then run "
                   "Setup again."});
}

std::string installedClientsUnreadable(std::string_view serverSettingsFile) {
    return joined(
        {"Setup was unable to read the list of installed clients in the server's "
         "settings file '",
         serverSettingsFile,
         "', so this computer cannot be registered. The list has been left as it was.", kBreak,
         "Please make sure that you have permission to read this file, then run Setup "
         "again."});
}

std::string shortcutTypeRefused(std::string_view extension) {
    return joined(
        {kProductTitle, " is unable to create shortcuts for ", extension, " file types."});
}

std::string shortcutPointsAtItself(std::string_view shortcutName) {
    return joined({"Unable to create the ", shortcutName,
                   " shortcut as the shortcut's target program would point to itself."});
}

}  // namespace orv::setup::text
