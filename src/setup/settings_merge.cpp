#include "setup/settings_merge.h"

#include <string>

#include "launcher/message_boxes.h"
#include "launcher/settings_keys.h"
#include "services/modZYVAPI.h"
#include "setup/file_steps.h"
#include "setup/setup_texts.h"

namespace orv::setup {

bool MergeClientSettings(std::string_view serverSettingsFile, std::string_view installFolder) {
    const std::string clientFile = launcher::settingsFileIn(installFolder);
    if (!isFile(clientFile)) {
        copyWholeFile(serverSettingsFile, clientFile);
        return true;
    }
    // A client copy that cannot be read must not pass for one without an Offline value: the
    // checked read fails for it rather than giving no value.
    const OptText keep =
        winGetINISettingChecked(clientFile, launcher::ini::kClient, launcher::ini::kOffline);
    const std::string merged = makePartnerCopy(serverSettingsFile, clientFile);
    if (!winSetINISetting(merged, launcher::ini::kClient, launcher::ini::kOffline, keep)) {
        discardPartner(merged);
        launcher::showCriticalBox(text::offlineNotKept(clientFile), text::kSetupError);
        return false;
    }
    putInPlace(merged, clientFile);
    return true;
}

}  // namespace orv::setup
