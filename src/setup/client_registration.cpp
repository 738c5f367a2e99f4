#include "setup/client_registration.h"

#include <cstdint>
#include <optional>
#include <string>

#include "forms/wait.h"
#include "launcher/installed_clients.h"
#include "launcher/message_boxes.h"
#include "launcher/settings_keys.h"
#include "platform/error.h"
#include "services/modZYVAPI.h"
#include "setup/setup_texts.h"

namespace orv::setup {

namespace {

constexpr int kWrites = 2;
// Before a file that could not be read is tried again.
constexpr uint32_t kRereadPauseMs = 500;

// The list from a read of the whole file that worked; no value when the file is missing
// or could not be read (the checked read reads the whole file first).
std::optional<OptText> readInstalledClients(std::string_view serverSettingsFile) {
    try {
        return winGetINISettingChecked(serverSettingsFile, launcher::ini::kServer,
                                       launcher::ini::kInstalledClients);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// A read that fails (a share that hesitates, another computer's write holding the file)
// is tried once more after a pause that keeps the window alive.
std::optional<OptText> readInstalledClientsOnceMore(std::string_view serverSettingsFile) {
    if (std::optional<OptText> list = readInstalledClients(serverSettingsFile)) {
        return list;
    }
    forms::pauseProcessingMessages(kRereadPauseMs);
    return readInstalledClients(serverSettingsFile);
}

}  // namespace

bool RegisterClient(std::string_view serverSettingsFile) {
    const std::string name = winGetHostName().str();
    if (name.empty()) {
        launcher::showCriticalBox(text::computerNameMissing(), text::kSetupError);
        return false;
    }
    std::optional<OptText> list = readInstalledClientsOnceMore(serverSettingsFile);
    if (!list) {
        launcher::showCriticalBox(text::installedClientsUnreadable(serverSettingsFile),
                                  text::kSetupError);
        return false;
    }
    // Each write is made from the list just read; the read after it is its check.
    for (int writes = 0; list; ++writes) {
        if (launcher::IsClientListed(*list, name)) {
            return true;
        }
        if (writes == kWrites) {
            break;
        }
        // A refused write shows in the read after it; the service has logged it.
        (void)winSetINISetting(serverSettingsFile, launcher::ini::kServer,
                               launcher::ini::kInstalledClients,
                               launcher::WithClientListed(*list, name));
        list = readInstalledClientsOnceMore(serverSettingsFile);
    }
    launcher::showCriticalBox(text::clientNotRegistered(name, serverSettingsFile),
                              text::kSetupError);
    return false;
}

}  // namespace orv::setup
