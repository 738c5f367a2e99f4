#include "launcher/access_detection.h"

#include "launcher/message_boxes.h"
#include "launcher/product.h"
#include "launcher/run_state.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

struct AccessInstall {
    std::string folder;
    int32_t version = 0;
};

std::string installRootKey(int32_t version, bool wow6432Node) {
    std::string key = wow6432Node ? "Software\\Wow6432Node\\Microsoft\\Office\\"
                                  : "Software\\Microsoft\\Office\\";
    key += std::to_string(version);
    key += ".0\\Access\\InstallRoot";
    return key;
}

std::string joinProgram(std::string_view folder, std::string_view program) {
    std::string path(folder);
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    path += program;
    return path;
}

// The folder that one InstallRoot key names, when it holds the executable. A failure of
// any step counts as no hit, and the search goes on.
std::string installedFolderAt(const std::string& key) {
    try {
        std::string folder = winRegGetValue(platform::kHkeyLocalMachine, key, "Path");
        if (!folder.empty() && winFileExists(joinProgram(folder, "MSACCESS.exe"))) {
            return folder;
        }
    } catch (const RuntimeError&) {
    }
    return {};
}

AccessInstall findMSAccess() {
    for (int32_t version = kFirstAccessVersion; version <= kLastAccessVersion; ++version) {
        for (const bool wow6432Node : {false, true}) {
            std::string folder = installedFolderAt(installRootKey(version, wow6432Node));
            if (!folder.empty()) {
                return AccessInstall{std::move(folder), version};
            }
        }
    }
    return {};
}

bool folderWritableOrSay(const std::string& folder) {
    if (winFolderIsWritable(folder)) {
        return true;
    }
    std::string first = "You do not have the required security permissions on the '";
    first += folder;
    first += "' application folder.";
    showCriticalBox(paragraphs(first,
                               "Please have your system administrator provide the Full Control "
                               "security permission to the application folder and any folder "
                               "share if using a shared network drive mapping."),
                    "Insufficient Permissions");
    return false;
}

}  // namespace

std::string GetMSAccessPath() {
    return findMSAccess().folder;
}

int32_t GetMSAccessVersion() {
    return findMSAccess().version;
}

std::string MSAccessProgramFile(std::string_view installFolder) {
    return joinProgram(installFolder, "MSACCESS.EXE");
}

bool ValidateMSAccessRuntime() {
    if (!GetMSAccessPath().empty()) {
        return true;
    }
    showWarningBox(paragraphs("The setup program was unable to locate the required Microsoft "
                              "Access Runtime program files.",
                              "Please refer to our website for further information on installing "
                              "the prerequisite Microsoft Access Runtime."),
                   "Microsoft Access Not Found");
    return false;
}

bool ValidateFolderPermissions() {
    return folderWritableOrSay(ClientFolder) && folderWritableOrSay(ServerFolder);
}

}  // namespace orv::launcher
