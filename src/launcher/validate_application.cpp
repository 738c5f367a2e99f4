#include "launcher/validate_application.h"

#include <string>
#include <vector>

#include "launcher/installed_clients.h"
#include "launcher/message_boxes.h"
#include "launcher/product.h"
#include "launcher/run_state.h"
#include "launcher/settings_keys.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/system.h"
#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

constexpr std::string_view kValidationError = "Validation Error";
constexpr std::string_view kValidationWarning = "Validation Warning";
constexpr std::string_view kFolderNotFoundTitle = "Database File Not Found";
constexpr std::string_view kUpgradeRequiredTitle = "Upgrade Required";
constexpr std::string_view kPickerTitle = "Choose the new application folder...";

std::string invalidSettingsText(bool clientRun) {
    if (clientRun) {
        return paragraphs("The Client Settings.ini file is invalid.",
                          "Please re-run the Pendrel program to reinstall your local client.");
    }
    return paragraphs("The Server Settings.ini file is invalid.",
                      "Please restore a valid copy of the Settings.ini file from your backup.");
}

std::string folderNotFoundText(std::string_view folder) {
    std::string first = "Unable to locate the server application folder '";
    first += folder;
    first +=
        "'.  If you have recently moved or renamed the application folder you will need to "
        "redirect the application to the new folder.";
    return paragraphs(first, "Would you like to choose another application folder?");
}

std::string redirectNotSavedText(std::string_view folder, std::string_view settingsFile) {
    std::string first = "Unable to redirect the application to the folder '";
    first += folder;
    first += "': the settings file '";
    first += settingsFile;
    first += "' could not be changed.";
    return paragraphs(first,
                      "Please make sure that you have permission to change this file, then start "
                      "the application again.");
}

std::string clientFilesMissingText() {
    return paragraphs("The client installation is missing 1 or more required application file(s).",
                      "Please re-run the Pendrel program from the server application folder to "
                      "update your local client.");
}

std::string serverFilesMissingText() {
    return paragraphs("The server installation is missing 1 or more required application file(s).",
                      "Please restore the missing file(s) from your backup.");
}

std::string upgradeInProgressText() {
    return paragraphs("The application is currently in being upgraded.",
                      "Please wait for the upgrade to complete.");
}

std::string upgradeRequiredText() {
    std::string first = "A new version of ";
    first += kProductTitle;
    first +=
        " has been installed on the server which requires your local copy of the application "
        "to be upgraded.";
    std::string second = "Would you like to upgrade your local copy of ";
    second += kProductTitle;
    second += " now?";
    return paragraphs(first, second);
}

OptText readSetting(const std::string& file, std::string_view section, std::string_view key) {
    return winGetINISetting(file, section, key);
}

// Tests every file, with no early stop.
bool allFilesExist(const std::vector<std::string>& paths) {
    bool all = true;
    for (const auto& path : paths) {
        if (!winFileExists(path)) {
            all = false;
        }
    }
    return all;
}

// Step 1: a client run when the program runs from the per-user client folder, spelled
// exactly alike; otherwise both folders are the program's own.
bool setFolders(const std::string& programFolder) {
    const bool clientRun = perUserClientFolder() == programFolder;
    if (!clientRun) {
        ClientFolder = programFolder;
        ServerFolder = programFolder;
        return false;
    }
    ClientFolder = programFolder;
    if (isYes(readSetting(settingsFileIn(programFolder), ini::kClient, ini::kOffline))) {
        ServerFolder = programFolder;
    } else {
        ServerFolder = readSetting(clientSettingsFile(), ini::kClient, ini::kServerPath).str();
    }
    return true;
}

// Step 3: every required key is read, with no early stop.
bool requiredKeysPresent(const std::string& settingsFile, bool clientRun) {
    constexpr std::pair<std::string_view, std::string_view> kRequired[] = {
        {ini::kClient, ini::kBEDatabase},
        {ini::kClient, ini::kFEDatabase},
        {ini::kClient, ini::kUserGuide},
        {ini::kClient, ini::kFEApplication},
        {ini::kIdentification, ini::kOrganisation},
        {ini::kIdentification, ini::kProduct},
    };
    bool complete = true;
    for (const auto& [section, key] : kRequired) {
        if (readSetting(settingsFile, section, key).str().empty()) {
            complete = false;
        }
    }
    if (!complete) {
        showCriticalBox(invalidSettingsText(clientRun), kValidationError);
    }
    return complete;
}

// Step 4d: the picked folder becomes the server folder; both copies learn it. A write
// that is refused fails the validation with a box of its own, so the user is not sent
// on with a redirect that the next start will have forgotten.
bool recordRedirect(const std::string& picked) {
    ServerFolder = picked;
    const std::string newServerCopy = settingsFileIn(picked);
    const std::string clientCopy = clientSettingsFile();
    const bool serverCopyWritten =
        winSetINISetting(newServerCopy, ini::kClient, ini::kServerPath, picked);
    const bool clientCopyWritten =
        winSetINISetting(clientCopy, ini::kClient, ini::kServerPath, picked);
    if (serverCopyWritten && clientCopyWritten) {
        return true;
    }
    showCriticalBox(redirectNotSavedText(picked, serverCopyWritten ? clientCopy : newServerCopy),
                    kValidationError);
    return false;
}

// Steps 4a to 4d: asks until the user picks an existing folder or gives up.
bool redirectServerFolder() {
    for (;;) {
        if (!askYesNo(folderNotFoundText(ServerFolder), kFolderNotFoundTitle)) {
            return false;
        }
        const OptText picked = winBrowseFolder(kPickerTitle, true);
        if (winFolderExists(picked)) {
            return recordRedirect(picked.str());
        }
    }
}

// Step 4: both tests are always made.
bool serverFolderFound(bool clientRun) {
    const std::string serverCopy = serverSettingsFile();
    const bool pathSet = !readSetting(serverCopy, ini::kClient, ini::kServerPath).str().empty();
    const bool folderExists = winFolderExists(ServerFolder);
    if (pathSet && folderExists) {
        return true;
    }
    if (!clientRun) {
        // The program's own folder is there: only the path was missing. A refused write
        // leaves it missing, and the next run tries again.
        (void)winSetINISetting(serverCopy, ini::kClient, ini::kServerPath, ServerFolder);
        return true;
    }
    return redirectServerFolder();
}

// Step 5.
bool offlineClientComplete() {
    const std::string clientCopy = clientSettingsFile();
    const std::string offlineFolder = joinPath(ClientFolder, kOfflineFolderName);
    const bool complete = allFilesExist({
        joinPath(ClientFolder, readSetting(clientCopy, ini::kClient, ini::kFEApplication)),
        joinPath(ClientFolder, readSetting(clientCopy, ini::kClient, ini::kUserGuide)),
        joinPath(ClientFolder, readSetting(clientCopy, ini::kClient, ini::kFEDatabase)),
        joinPath(offlineFolder, readSetting(clientCopy, ini::kClient, ini::kBEDatabase)),
    });
    if (!complete) {
        showCriticalBox(clientFilesMissingText(), kValidationError);
    }
    return complete;
}

bool upgradeUnderWay() {
    if (!isInProgress(readSetting(serverSettingsFile(), ini::kServer, ini::kUpgrade))) {
        return false;
    }
    showCriticalBox(upgradeInProgressText(), kValidationWarning);
    return true;
}

// Step 6.
bool serverInstallationReady() {
    const std::string serverCopy = serverSettingsFile();
    const bool complete = allFilesExist({
        joinPath(ServerFolder, readSetting(serverCopy, ini::kClient, ini::kUserGuide)),
        joinPath(ServerFolder, readSetting(serverCopy, ini::kClient, ini::kFEDatabase)),
        joinPath(ServerFolder, readSetting(serverCopy, ini::kClient, ini::kBEDatabase)),
    });
    if (!complete) {
        showCriticalBox(serverFilesMissingText(), kValidationError);
        return false;
    }
    return !upgradeUnderWay();
}

void copyIdentification() {
    const std::string serverCopy = serverSettingsFile();
    const std::string clientCopy = clientSettingsFile();
    for (const auto key : {ini::kProduct, ini::kOrganisation}) {
        (void)winSetINISetting(clientCopy, ini::kIdentification, key,
                               readSetting(serverCopy, ini::kIdentification, key));
    }
}

void startSetupProgram() {
    std::string program = joinPath(ServerFolder, kSetupProgram);
    if (!winFileExists(program)) {
        program = joinPath(ServerFolder, kSetupProgramBeta);
    }
    (void)winOpenFile(program, "", platform::sw::kShow, false);
}

// Step 7.
bool separateClientReady() {
    const std::string clientCopy = clientSettingsFile();
    const bool complete = allFilesExist({
        joinPath(ClientFolder, readSetting(clientCopy, ini::kClient, ini::kUserGuide)),
        joinPath(ClientFolder, readSetting(clientCopy, ini::kClient, ini::kFEDatabase)),
        joinPath(ServerFolder, readSetting(clientCopy, ini::kClient, ini::kBEDatabase)),
    });
    if (!complete) {
        showCriticalBox(clientFilesMissingText(), kValidationError);
        return false;
    }
    if (upgradeUnderWay()) {
        return false;
    }
    const OptText installed =
        readSetting(serverSettingsFile(), ini::kServer, ini::kInstalledClients);
    // A computer whose name cannot be read (winGetHostName has said why) can never be
    // registered either: asking for an upgrade would only send it round the setup again.
    const OptText computerName = winGetHostName();
    if (computerName.str().empty() || IsClientListed(installed, computerName)) {
        copyIdentification();
        return true;
    }
    if (askYesNo(upgradeRequiredText(), kUpgradeRequiredTitle)) {
        startSetupProgram();
    }
    return false;
}

bool validate() {
    const std::string programFolder = platform::system().programFolder();
    const bool clientRun = setFolders(programFolder);
    if (LaunchMode == mode::kSetup) {
        return true;
    }
    if (!requiredKeysPresent(settingsFileIn(programFolder), clientRun)) {
        return false;
    }
    if (!serverFolderFound(clientRun)) {
        return false;
    }
    if (isYes(readSetting(clientSettingsFile(), ini::kClient, ini::kOffline))) {
        return offlineClientComplete();
    }
    if (ServerFolder == ClientFolder) {
        return serverInstallationReady();
    }
    return separateClientReady();
}

}  // namespace

bool ValidateApplication() {
    try {
        return validate();
    } catch (const RuntimeError& error) {
        reportRuntimeError("ValidateApplication", error.number(), error.description());
        return false;
    }
}

}  // namespace orv::launcher
