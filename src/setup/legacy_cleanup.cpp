#include "setup/legacy_cleanup.h"

#include <string>

#include "launcher/product.h"
#include "launcher/settings_keys.h"
#include "platform/context.h"
#include "platform/filesystem.h"
#include "setup/file_steps.h"

namespace orv::setup {

namespace {

void deleteIfFile(const std::string& path) {
    if (isFile(path)) {
        platform::files().deleteFile(path, true);
    }
}

void deleteIfFolder(const std::string& path) {
    if (isFolder(path)) {
        platform::files().deleteFolderTree(path, true);
    }
}

}  // namespace

void RemoveLegacyIcon(std::string_view installFolder, std::string_view feDatabase) {
    std::string icon(stemOf(fileNameOf(feDatabase)));
    icon += "4.ico";
    deleteIfFile(launcher::joinPath(installFolder, icon));
}

void RemoveLegacyShortcutAndFolders(std::string_view appDataFolder, std::string_view programsFolder,
                                    std::string_view desktopFolder) {
    std::string shortcut(launcher::kProductFolderName);
    shortcut += ".lnk";
    deleteIfFile(launcher::joinPath(desktopFolder, shortcut));
    deleteIfFolder(launcher::joinPath(appDataFolder, kLegacyMakerFolder));
    deleteIfFolder(launcher::joinPath(programsFolder, kLegacyMakerFolder));
}

}  // namespace orv::setup
