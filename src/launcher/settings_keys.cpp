#include "launcher/settings_keys.h"

#include "launcher/product.h"
#include "launcher/run_state.h"
#include "platform/constants.h"
#include "services/shell_services.h"

namespace orv::launcher {

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '\\';
    path += name;
    return path;
}

std::string settingsFileIn(std::string_view folder) {
    return joinPath(folder, kSettingsFileName);
}

std::string clientSettingsFile() {
    return settingsFileIn(ClientFolder);
}

std::string serverSettingsFile() {
    return settingsFileIn(ServerFolder);
}

std::string perUserClientFolder() {
    return joinPath(winGetSpecialFolder(platform::csidl::kAppData), kProductFolderName);
}

std::string upperCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

bool isYes(const OptText& value) {
    return upperCased(value.str()) == "YES";
}

bool isInProgress(const OptText& value) {
    return upperCased(value.str()) == "INPROGRESS";
}

}  // namespace orv::launcher
