#include "setup/client_registration.h"

#include <string>

#include "launcher/installed_clients.h"
#include "launcher/message_boxes.h"
#include "launcher/settings_keys.h"
#include "services/modZYVAPI.h"
#include "setup/setup_texts.h"

namespace orv::setup {

namespace {

constexpr int kAttempts = 2;

OptText installedClients(std::string_view serverSettingsFile) {
    return winGetINISetting(serverSettingsFile, launcher::ini::kServer,
                            launcher::ini::kInstalledClients);
}

}  // namespace

bool RegisterClient(std::string_view serverSettingsFile) {
    const std::string name = winGetHostName().str();
    if (name.empty()) {
        launcher::showCriticalBox(text::computerNameMissing(), text::kSetupError);
        return false;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const OptText list = installedClients(serverSettingsFile);
        if (launcher::IsClientListed(list, name)) {
            return true;
        }
        // A refused write shows in the read back; the service has logged it.
        (void)winSetINISetting(serverSettingsFile, launcher::ini::kServer,
                               launcher::ini::kInstalledClients,
                               launcher::WithClientListed(list, name));
        if (launcher::IsClientListed(installedClients(serverSettingsFile), name)) {
            return true;
        }
    }
    launcher::showCriticalBox(text::clientNotRegistered(name, serverSettingsFile),
                              text::kSetupError);
    return false;
}

}  // namespace orv::setup
