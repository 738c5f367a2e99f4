#include "setup/install_client.h"

#include <string>

#include "forms/failure.h"
#include "forms/runtime.h"
#include "forms/wait.h"
#include "launcher/message_boxes.h"
#include "launcher/modMain.h"
#include "launcher/product.h"
#include "launcher/settings_keys.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "services/modZYVAPI.h"
#include "setup/add_shortcut.h"
#include "setup/client_registration.h"
#include "setup/file_steps.h"
#include "setup/legacy_cleanup.h"
#include "setup/settings_merge.h"
#include "setup/setup_texts.h"

namespace orv::setup {

namespace {

using launcher::joinPath;
namespace ini = launcher::ini;

constexpr uint32_t kPauseMs = 500;

// OK and Cancel, exclamation icon, Cancel the default, system-modal.
constexpr uint32_t kInUseQuestion = platform::mb::kOkCancel | platform::mb::kIconExclamation |
                                    platform::mb::kDefButton2 | platform::mb::kSystemModal;

void processMessagesTwice() {
    forms::DoEvents();
    forms::DoEvents();
}

// The user's folders that the installation works in.
struct UserFolders {
    std::string appData;
    std::string programs;
    std::string desktop;
};

// The application's files, as the settings files name them.
struct AppFileNames {
    std::string feApplication;  // beside the program
    std::string userGuide;      // server copy
    std::string feDatabase;     // server copy
};

class Installation {
  public:
    explicit Installation(InstallWindow& window)
        : window_(window), installFolder_(window.installFolder()) {}

    bool run() {
        processMessagesTwice();
        if (!findUserFolders()) {
            return false;
        }
        if (!isFolder(installFolder_)) {
            platform::files().createFolder(installFolder_);
        }
        if (!runEnvironmentChecks() || !readFileNames()) {
            return false;
        }
        step(40, text::kCopying);
        if (!frontEndMayBeReplaced()) {
            return false;
        }
        if (!copyClientFiles()) {
            return false;
        }
        if (!RegisterClient(launcher::serverSettingsFile())) {
            return false;
        }
        RemoveLegacyIcon(installFolder_, names_.feDatabase);
        step(90, text::kAddingShortcuts);
        addShortcuts();
        RemoveLegacyShortcutAndFolders(folders_.appData, folders_.programs, folders_.desktop);
        window_.SetProgress(100);
        window_.setProgressCaption(text::kComplete);
        processMessagesTwice();
        return true;
    }

  private:
    // Progress, label, pause.
    void step(int32_t percent, std::string_view label) {
        window_.SetProgress(percent);
        window_.setProgressCaption(label);
        forms::pauseProcessingMessages(kPauseMs);
    }

    // Nothing is made or removed through a special folder that Windows cannot give.
    bool findUserFolders() {
        folders_.appData = winGetSpecialFolder(platform::csidl::kAppData);
        folders_.programs = winGetSpecialFolder(platform::csidl::kPrograms);
        folders_.desktop = winGetSpecialFolder(platform::csidl::kDesktop);
        const std::string noAppData = joinPath("", launcher::kProductFolderName);
        if (folders_.appData.empty() || installFolder_ == noAppData) {
            return missingFolder("application data");
        }
        if (folders_.programs.empty()) {
            return missingFolder("Start Menu programs");
        }
        if (folders_.desktop.empty()) {
            return missingFolder("Desktop");
        }
        return true;
    }

    static bool missingFolder(std::string_view name) {
        launcher::showCriticalBox(text::specialFolderMissing(name), text::kSetupError);
        return false;
    }

    // All four, whatever the earlier ones gave.
    bool runEnvironmentChecks() {
        bool ok = true;
        step(5, text::kCheckingAccess);
        ok = launcher::ValidateMSAccessRuntime() && ok;
        step(10, text::kCheckingTrust);
        ok = launcher::ValidateMSAccessSettings() && ok;
        step(20, text::kCheckingPermissions);
        ok = launcher::ValidateFolderPermissions() && ok;
        step(30, text::kCheckingFiles);
        ok = launcher::ValidateApplication() && ok;
        return ok;
    }

    bool readFileNames() {
        const std::string beside = launcher::settingsFileIn(platform::system().programFolder());
        const std::string server = launcher::serverSettingsFile();
        names_.feApplication = winGetINISetting(beside, ini::kClient, ini::kFEApplication).str();
        names_.userGuide = winGetINISetting(server, ini::kClient, ini::kUserGuide).str();
        names_.feDatabase = winGetINISetting(server, ini::kClient, ini::kFEDatabase).str();
        if (names_.feApplication.empty() ||
            isFolder(joinPath(installFolder_, names_.feApplication))) {
            return namesNoFile(beside, ini::kFEApplication, "client program file");
        }
        if (names_.userGuide.empty()) {
            return namesNoFile(server, ini::kUserGuide, "user guide file");
        }
        if (names_.feDatabase.empty()) {
            return namesNoFile(server, ini::kFEDatabase, "front-end database file");
        }
        return true;
    }

    static bool namesNoFile(std::string_view file, std::string_view key, std::string_view kind) {
        launcher::showCriticalBox(text::settingNamesNoFile(file, key, kind), text::kSetupError);
        return false;
    }

    std::string installed(std::string_view name) const {
        return joinPath(installFolder_, fileNameOf(name));
    }

    bool frontEndMayBeReplaced() {
        if (!launcher::IsDatabaseInUse(installed(names_.feDatabase))) {
            return true;
        }
        const int32_t answer = platform::dialogs().messageBox(text::frontEndInUse(),
                                                              text::kWindowCaption, kInUseQuestion);
        return answer == platform::answer::kOk;
    }

    bool copyClientFiles() {
        const std::string& server = launcher::ServerFolder;
        window_.SetProgress(50);
        copyWholeFile(joinPath(server, platform::system().programBaseName() + ".exe"),
                      joinPath(installFolder_, names_.feApplication));
        window_.SetProgress(60);
        copyWholeFile(joinPath(server, names_.userGuide), installed(names_.userGuide));
        window_.SetProgress(70);
        copyWholeFile(joinPath(server, names_.feDatabase), installed(names_.feDatabase));
        window_.SetProgress(80);
        return MergeClientSettings(launcher::serverSettingsFile(), installFolder_);
    }

    // The results are not examined: a shortcut that cannot be made has said so in its
    // own box, and the client is installed all the same.
    void addShortcuts() {
        const std::string startMenu = joinPath(folders_.programs, launcher::kProductFolderName);
        if (!isFolder(startMenu)) {
            platform::files().createFolder(startMenu);
        }
        const std::string program = joinPath(installFolder_, names_.feApplication);
        const std::string mainShortcut = std::string(launcher::kProductTitle) + ".lnk";
        const OptText guide = winGetINISetting(launcher::settingsFileIn(installFolder_),
                                               ini::kClient, ini::kUserGuide);
        (void)AddShortcut(joinPath(startMenu, mainShortcut), program, "", "", "", true);
        (void)AddShortcut(joinPath(startMenu, kUserGuideShortcut), installed(guide.str()), "", "",
                          "", true);
        (void)AddShortcut(joinPath(folders_.desktop, mainShortcut), program, "", "", "", true);
    }

    InstallWindow& window_;
    std::string installFolder_;
    UserFolders folders_;
    AppFileNames names_;
};

void showSetupError(std::string_view description) {
    launcher::showCriticalBox(description, text::kSetupError);
}

}  // namespace

bool InstallClient(InstallWindow& window) {
    try {
        return Installation(window).run();
    } catch (...) {
        showSetupError(forms::caughtFailure().description);
    }
    return false;
}

}  // namespace orv::setup
